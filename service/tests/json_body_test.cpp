// Whole numbers in request bodies: what counts as one, and that no value, however large, is
// converted before it is known to fit (the fuzzer found a float beyond the 64-bit range).
#include "http/json_body.hpp"
#include "errors.hpp"
#include "json_body_checks.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

std::optional<std::int64_t> position_of(const std::string& body) {
    return wexly::JsonBody::parse(body).optional_int("position");
}

}  // namespace

TEST(JsonBody, WholeNumbersAreReadAndEverythingElseIsRefused) {
    struct Case {
        const char* body;
        std::optional<std::int64_t> whole;  // nothing: refused with a 422
    };
    const Case cases[] = {
        {R"({"position": 3})", 3},
        {R"({"position": 3.0})", 3},
        {R"({"position": -2e3})", -2000},
        {R"({"position": 9223372036854775807})", 9223372036854775807},
        {R"({"position": 1.5})", std::nullopt},
        {R"({"position": 9223372036854775808})", std::nullopt},
        {R"({"position": 1e300})", std::nullopt},
        {R"({"position": -1e300})", std::nullopt},
        {R"({"position": 9.3e18})", std::nullopt},
        {R"({"position": "3"})", std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.whole) {
            EXPECT_EQ(position_of(c.body), c.whole) << c.body;
            continue;
        }
        try {
            position_of(c.body);
            ADD_FAILURE() << c.body << " was taken";
        } catch (const wexly::ApiError& refusal) {
            EXPECT_EQ(refusal.status(), 422) << c.body;
        }
    }
}

// Every input the fuzzer ever found a fault with stays in fuzz/found and is read again here.
TEST(JsonBody, TheFuzzersFindingsAreRefusedCleanly) {
    int replayed = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(WEXLY_FUZZ_FINDINGS) + "/json_body")) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_NO_THROW(wexly::fuzzing::check_every_field(text.str())) << entry.path();
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

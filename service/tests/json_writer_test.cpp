// The hand-written JSON used for large answers must read back exactly as a JSON library writes it.
#include "http/json_writer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(JsonWriter, TextsReadBackUnchanged) {
    const std::string samples[] = {
        "plain",
        "",
        "quote \" and backslash \\",
        "new\nline\ttab\rreturn",
        std::string("nul \0 inside", 12),
        "\x01\x1f control",
        "ümlaut – dash 😀",
        "</script>",
    };
    for (const auto& sample : samples) {
        std::string out;
        wexly::JsonWriter(out).begin_object().key("k").value(sample).end_object();
        auto parsed = nlohmann::json::parse(out);
        EXPECT_EQ(parsed.at("k").get<std::string>(), sample) << out;
    }
}

TEST(JsonWriter, NestedShapesAndNulls) {
    std::string out;
    wexly::JsonWriter w(out);
    w.begin_object().key("items").begin_array();
    for (int i = 0; i < 3; ++i)
        w.begin_object()
            .key("n")
            .value(std::int64_t{i})
            .key("none")
            .value(std::optional<std::string>{})
            .end_object();
    w.end_array().key("total").value(std::int64_t{3}).end_object();
    EXPECT_EQ(nlohmann::json::parse(out),
              nlohmann::json::parse(
                  R"({"items":[{"n":0,"none":null},{"n":1,"none":null},{"n":2,"none":null}],"total":3})"));
}

// The hand-written JSON used for large answers must read back exactly as a JSON library writes it.
#include "http/json_writer.hpp"
#include "store/task_repository.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// Compares the parsed value and not the written bytes, so any valid way of escaping a character
// passes.
TEST(JsonWriter, TextsReadBackUnchanged) {
    // The sample with a NUL is given its length of 12, because a string built from a plain literal
    // would end at the NUL.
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
    // The writer is still alive when the text is parsed below, so all of it must be in the string
    // once the last end_object() returns.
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

// A task in the streamed listing and the same task answered alone must be one record.
TEST(JsonWriter, TheTaskListingWritesWhatASingleTaskAnswers) {
    // The first task fills its optional fields and has a quote and a line break to escape; the
    // second leaves them empty.
    const wexly::Task tasks[] = {
        {"t1", "c1", "Plan \"Q3\"", "line\nbreak", "high", "in_progress", "Work", "2026-03-05T09:00", 2,
         "2026-01-01T00:00:00Z", "2026-01-02T00:00:00Z", 40},
        {"t2", "c1", "Bare", "", "low", "pending", std::nullopt, std::nullopt, 0, "2026-01-01T00:00:00Z",
         "2026-01-01T00:00:00Z", std::nullopt},
    };
    for (const auto& task : tasks) {
        std::string out;
        wexly::JsonWriter writer(out);
        write_json(writer, view_of(task));
        EXPECT_EQ(nlohmann::json::parse(out), to_json(task)) << out;
    }
    // The loop shows only that both forms agree. These two checks settle what they agree on: empty
    // progress is left out, while an empty category is written as null.
    EXPECT_FALSE(to_json(tasks[1]).contains("progress"));
    EXPECT_TRUE(to_json(tasks[1])["category"].is_null());
}

// The note assistant over HTTP: bad requests are refused before any answer starts, and
// action items carry a priority only where the note's own words give one.
#include <gtest/gtest.h>

#include <optional>

#include "two_users_test.hpp"

using namespace wexly::testing;
using nlohmann::json;

namespace {

// Posts JSON to the note assistant's endpoint with the owner's token and checks the answer's
// status, type and content. The first test sends bodies that must be turned down and compares the
// error text word for word. The second sends one-line notes and reads the extracted items out of
// the answer's first UI component. Both are driven by tables, so a new rule is usually covered by
// adding a row.
class NoteAssistApi : public TwoUsersTest {};

TEST_F(NoteAssistApi, BadRequestsAreRefusedBeforeAnyStream) {
    const std::string allowed = "Field 'action' must be one of: summarize, extract_actions, rewrite, custom";
    const std::string note = "Title: Plan\n\n- [ ] Send the report";
    struct Case {
        std::string body;
        int status;
        std::string detail;
    };
    // The action has to match exactly: an empty string, a capital letter or a hyphen in place of
    // the underscore gets the same refusal, and a custom_prompt does not rescue an unknown action.
    // A null content counts as missing. In the last row the content alone is 2 * 1024 * 1024 =
    // 2,097,152 bytes, so the JSON around it pushes the body past the limit.
    const std::vector<Case> cases = {
        {json{{"action", "translate"}, {"content", note}}.dump(), 422, allowed},
        {json{{"action", ""}, {"content", note}}.dump(), 422, allowed},
        {json{{"action", "Summarize"}, {"content", note}}.dump(), 422, allowed},
        {json{{"action", "extract-actions"}, {"content", note}, {"custom_prompt", "list them"}}.dump(), 422,
         allowed},
        {json{{"action", 3}, {"content", note}}.dump(), 422, "Field 'action' must be a string"},
        {json{{"action", "summarize"}}.dump(), 422, "Field 'content' is required"},
        {json{{"action", "summarize"}, {"content", nullptr}}.dump(), 422, "Field 'content' is required"},
        {json{{"action", "summarize"}, {"content", std::string(2 * 1024 * 1024, 'x')}}.dump(), 413,
         "Request body too large (limit 2 MiB)"},
    };
    auto c = server->client(owner.token);
    for (const auto& tc : cases) {
        for (const std::string target : {"/api/notes/ai/assist?stream=true", "/api/notes/ai/assist"}) {
            // Cutting the body to 100 characters keeps the 2 MiB case from flooding the failure
            // output.
            SCOPED_TRACE(target + " " + tc.body.substr(0, 100));
            auto result = c->Post(target, tc.body, "application/json");
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, tc.status);
            // With stream=true too, a refusal has to be a plain JSON answer, which shows that no
            // event stream was opened.
            EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
            EXPECT_EQ(json_of(result).value("detail", ""), tc.detail);
        }
    }
}

TEST_F(NoteAssistApi, ActionItemsCarryOnlyThePriorityTheirWordsGive) {
    struct Case {
        std::string line;
        // nullopt means the item must have no priority key.
        std::optional<std::string> priority;
    };
    // Words are matched whole, so "insurgent" does not count as "urgent", and "not urgent" turns
    // high into low. "!!" and "(!)" mark a priority while the single "!" after a name does not.
    // Words such as "must", "today", "maybe" and "later" give none.
    const std::vector<Case> cases = {
        {"- [ ] Send the report", std::nullopt},
        {"- [ ] We must book the venue today", std::nullopt},
        {"- [ ] Maybe tidy the wiki later", std::nullopt},
        {"- [ ] Send the report, urgent", "high"},
        {"- [ ] Call the bank ASAP", "high"},
        {"- [ ] High priority: renew the domain", "high"},
        {"- !! Call the plumber", "high"},
        {"Need to fix the leak (!)", "high"},
        {"- [ ] Call the insurgent historian", std::nullopt},
        {"- [ ] Email Sam!", std::nullopt},
        {"- [ ] Order new chairs, low priority", "low"},
        {"- [ ] Update the wiki when possible", "low"},
        {"- [ ] Pay the invoice, not urgent", "low"},
        {"- [ ] Review the budget (medium priority)", "medium"},
    };
    auto c = server->client(owner.token);
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.line);
        auto answer =
            json_of(post_json(*c, "/api/notes/ai/assist",
                              {{"action", "extract_actions"}, {"content", "Title: Week\n\n" + tc.line}}));
        const auto& items = answer.at("ui_components").at(0).at("data");
        // Stops here on a wrong count, because indexing a const json array past its end is
        // undefined.
        ASSERT_EQ(items.size(), 1u) << items.dump();
        if (tc.priority) {
            EXPECT_EQ(items[0].value("priority", ""), *tc.priority);
        } else {
            EXPECT_FALSE(items[0].contains("priority")) << items[0].dump();
        }
    }
}

}  // namespace

// Conversations and the streamed assistant endpoints over HTTP: event framing read while
// the answer is still arriving, stored messages, JSON answers, validation and owners.
#include <gtest/gtest.h>

#include "raw_http_stream.hpp"
#include "two_users_test.hpp"

using namespace wexly::testing;
using nlohmann::json;

namespace {

class ChatApi : public TwoUsersTest {
protected:
    static std::string auth(const Account& account) {
        return std::string("X-API-Key: ") + kTestApiKey + "\r\nAuthorization: Bearer " + account.token +
               "\r\n";
    }

    struct Streamed {
        std::string head;
        std::vector<std::string> payloads;  // every data line's payload, "[DONE]" included
        std::vector<json> events;           // the JSON ones
        std::string text;                   // the token contents joined
    };

    static Streamed stream(const Account& account, const std::string& target, const json& body) {
        RawHttpStream client(server->port());
        client.post(target, auth(account), body.dump());
        client.read_to_end();
        Streamed out;
        auto head_end = client.received().find("\r\n\r\n");
        EXPECT_NE(head_end, std::string::npos);
        out.head = client.received().substr(0, head_end);
        if (out.head.find("Transfer-Encoding: chunked") == std::string::npos) return out;
        out.payloads = sse_payloads(dechunk(client.received().substr(head_end + 4)));
        for (auto& p : out.payloads) {
            if (p == "[DONE]") continue;
            out.events.push_back(json::parse(p));
            if (out.events.back()["type"] == "token")
                out.text += out.events.back()["content"].get<std::string>();
        }
        return out;
    }
};

TEST_F(ChatApi, FirstEventArrivesBeforeTheStreamEnds) {
    RawHttpStream client(server->port());
    client.post("/api/chat/conversations?stream=true", auth(owner),
                json({{"role", "user"}, {"content", "What can you do for me?"}}).dump());
    ASSERT_TRUE(client.read_until("\"type\":\"conversation\"}\n\n"));
    EXPECT_EQ(client.received().find("[DONE]"), std::string::npos) << "the answer is still being written";
    EXPECT_NE(client.received().find("Content-Type: text/event-stream"), std::string::npos);
    EXPECT_TRUE(client.read_until("data: [DONE]\n\n"));
}

TEST_F(ChatApi, NewConversationStreamsEventsAndStoresBothMessages) {
    // 58 characters, three of them two bytes long: the title is the first 50 characters, not bytes.
    const std::string message = "Grüße! Wie läuft es mit meinen Aufgaben? Bis bald, Tschüß!";
    auto s = stream(owner, "/api/chat/conversations?stream=true", {{"role", "user"}, {"content", message}});
    ASSERT_GE(s.events.size(), 4u) << s.head;
    EXPECT_EQ(s.events[0]["type"], "conversation");
    auto id = s.events[0]["conversation_id"].get<std::string>();
    EXPECT_EQ(s.events[1], json({{"type", "status"}, {"status", "loading"}}));
    EXPECT_EQ(s.events[2]["type"], "token");
    EXPECT_EQ(s.payloads.back(), "[DONE]");
    EXPECT_EQ(std::count(s.payloads.begin(), s.payloads.end(), "<bad frame>"), 0);
    EXPECT_FALSE(s.text.empty());

    auto c = server->client(owner.token);
    auto conversation = json_of(c->Get("/api/chat/conversations/" + id));
    EXPECT_EQ(conversation.at("title"), "Grüße! Wie läuft es mit meinen Aufgaben? Bis bald,");
    EXPECT_EQ(conversation.at("user_id"), owner.id);
    ASSERT_EQ(conversation.at("messages").size(), 2u);
    EXPECT_EQ(conversation["messages"][0]["role"], "user");
    EXPECT_EQ(conversation["messages"][0]["content"], message);
    EXPECT_EQ(conversation["messages"][1]["role"], "assistant");
    EXPECT_EQ(conversation["messages"][1]["content"], s.text) << "the full streamed text is stored";

    auto follow_up = stream(owner, "/api/chat/conversations/" + id + "/messages?stream=true",
                            {{"role", "user"}, {"content", "And my notes?"}});
    ASSERT_FALSE(follow_up.events.empty());
    EXPECT_EQ(follow_up.events[0]["type"], "status") << "no conversation event for an open conversation";
    EXPECT_EQ(follow_up.payloads.back(), "[DONE]");
    auto messages = json_of(c->Get("/api/chat/conversations/" + id)).at("messages");
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[2]["content"], "And my notes?");
    EXPECT_EQ(messages[3]["content"], follow_up.text);
}

TEST_F(ChatApi, AnswersCarryCardsOfTheUsersOwnRecords) {
    auto mine = server->client(owner.token);
    auto column = create(*mine, "/api/tasks/columns", {{"name", "On Deck"}, {"position", 0}});
    create(*mine, "/api/tasks",
           {{"title", "Renew passport"},
            {"description", ""},
            {"column_id", column["id"]},
            {"priority", "urgent"},
            {"status", "pending"},
            {"position", 0}});
    auto theirs = server->client(stranger.token);
    auto their_column = create(*theirs, "/api/tasks/columns", {{"name", "Todo"}, {"position", 0}});
    create(*theirs, "/api/tasks",
           {{"title", "Stranger's urgent errand"},
            {"description", ""},
            {"column_id", their_column["id"]},
            {"priority", "urgent"},
            {"status", "pending"},
            {"position", 0}});

    auto s = stream(owner, "/api/chat/conversations?stream=true",
                    {{"role", "user"}, {"content", "Show my urgent tasks"}});
    auto card = std::find_if(s.events.begin(), s.events.end(), [](auto& e) { return e["type"] == "ui"; });
    ASSERT_NE(card, s.events.end());
    EXPECT_EQ((*card)["component"], "task_list");
    ASSERT_EQ((*card)["data"].size(), 1u);
    EXPECT_EQ((*card)["data"][0]["title"], "Renew passport");
    EXPECT_EQ((*card)["data"][0]["column_name"], "On Deck");
}

TEST_F(ChatApi, JsonAnswersWithoutStreaming) {
    auto c = server->client(owner.token);
    auto conversation = create(*c, "/api/chat/conversations", {{"role", "user"}, {"content", "hello"}});
    EXPECT_EQ(conversation.at("title"), "hello");
    ASSERT_EQ(conversation.at("messages").size(), 2u);
    EXPECT_EQ(conversation["messages"][1]["role"], "assistant");

    create(*c, "/api/notes", {{"title", "Groceries"}, {"content", "Milk and bread."}});
    auto reply = create(*c, "/api/chat/conversations/" + conversation["id"].get<std::string>() + "/messages",
                        {{"role", "user"}, {"content", "list my notes"}});
    EXPECT_EQ(reply.at("role"), "assistant");
    EXPECT_FALSE(reply.at("content").get<std::string>().empty());
    ASSERT_EQ(reply.at("ui_components").size(), 1u);
    EXPECT_EQ(reply["ui_components"][0]["component"], "note_list");

    auto empty = create(*c, "/api/chat/conversations", {{"title", "Planning"}});
    EXPECT_EQ(empty.at("title"), "Planning");
    EXPECT_TRUE(empty.at("messages").empty());
}

TEST_F(ChatApi, ListingIsNewestFirstAndDeleteRemovesMessages) {
    TestServer own_server;
    auto account = own_server.register_user();
    auto c = own_server.client(account.token);
    auto first = create(*c, "/api/chat/conversations", {{"content", "first"}});
    auto second = create(*c, "/api/chat/conversations", {{"content", "second"}});
    auto listed = json_of(c->Get("/api/chat/conversations"));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["id"], second["id"]);
    EXPECT_EQ(listed[1]["id"], first["id"]);
    for (auto field : {"id", "user_id", "title", "created_at", "updated_at"})
        EXPECT_TRUE(listed[0].contains(field));
    EXPECT_FALSE(listed[0].contains("messages")) << "only opening one adds its messages";

    auto path = "/api/chat/conversations/" + first["id"].get<std::string>();
    ASSERT_EQ(c->Delete(path)->status, 204);
    EXPECT_EQ(c->Get(path)->status, 404);

    wexly::Database db(own_server.store(), 1);
    auto connection = db.acquire();
    auto stmt = connection->prepare("SELECT COUNT(*) FROM messages WHERE conversation_id = ?");
    stmt.bind_all(first["id"].get<std::string>());
    ASSERT_TRUE(stmt.step());
    EXPECT_EQ(stmt.integer(0), 0);
}

TEST_F(ChatApi, InvalidMessagesAreRefused) {
    auto c = server->client(owner.token);
    struct Case {
        std::string target;
        json body;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"/api/chat/conversations?stream=true", json::object(), "Field 'content' is required"},
        {"/api/chat/conversations?stream=true", {{"content", "   "}}, "Field 'content' must not be empty"},
        {"/api/chat/conversations?stream=true", {{"content", 12}}, "Field 'content' must be a string"},
        {"/api/chat/conversations",
         {{"role", "assistant"}, {"content", "hi"}},
         "Field 'role' must be one of: user"},
        {"/api/tasks/ai/assist",
         {{"action", "dance"}},
         "Field 'action' must be one of: breakdown, prioritize, summarize, chat"},
        {"/api/tasks/ai/assist", {{"action", "chat"}}, "Field 'prompt' is required"},
        {"/api/tasks/ai/assist", json::object(), "Field 'action' is required"},
        {"/api/notes/ai/assist?stream=true", {{"action", "summarize"}}, "Field 'content' is required"},
        {"/api/notes/ai/assist?stream=true",
         {{"action", "custom"}, {"content", "Title: a\n\nb"}},
         "Field 'custom_prompt' is required"},
        {"/api/notes/ai/assist?stream=true",
         {{"action", "translate"}, {"content", "x"}},
         "Field 'action' must be one of: summarize, extract_actions, rewrite, custom"},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.target + " " + tc.body.dump());
        auto result = post_json(*c, tc.target, tc.body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 422);
        EXPECT_EQ(json_of(result).value("detail", ""), tc.detail);
    }
}

TEST_F(ChatApi, AnotherUsersConversationsAndTasksAnswerNotFound) {
    auto mine = server->client(owner.token);
    auto conversation = create(*mine, "/api/chat/conversations", {{"content", "private thoughts"}});
    const std::string path = "/api/chat/conversations/" + conversation["id"].get<std::string>();
    auto column = create(*mine, "/api/tasks/columns", {{"name", "Mine"}, {"position", 0}});
    auto task = create(*mine, "/api/tasks",
                       {{"title", "Private task"},
                        {"description", ""},
                        {"column_id", column["id"]},
                        {"priority", "low"},
                        {"status", "pending"},
                        {"position", 0}});

    auto theirs = server->client(stranger.token);
    std::vector<std::pair<std::string, httplib::Result>> results;
    results.emplace_back("GET", theirs->Get(path));
    results.emplace_back("DELETE", theirs->Delete(path));
    results.emplace_back("POST messages", post_json(*theirs, path + "/messages", {{"content", "hi"}}));
    results.emplace_back("POST messages stream",
                         post_json(*theirs, path + "/messages?stream=true", {{"content", "hi"}}));
    results.emplace_back("POST breakdown", post_json(*theirs, "/api/tasks/ai/assist",
                                                     {{"action", "breakdown"}, {"task_id", task["id"]}}));
    for (auto& [what, result] : results) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
        EXPECT_NE(json_of(result).value("detail", ""), "");
    }
    EXPECT_EQ(json_of(mine->Get(path)).at("messages").size(), 2u) << "nothing added, nothing removed";
    auto listed = json_of(theirs->Get("/api/chat/conversations"));
    EXPECT_TRUE(
        std::none_of(listed.begin(), listed.end(), [&](auto& x) { return x["id"] == conversation["id"]; }));
}

TEST_F(ChatApi, TaskAssistantStreamsABreakdown) {
    auto c = server->client(owner.token);
    auto column = create(*c, "/api/tasks/columns", {{"name", "Backlog"}, {"position", 0}});
    auto task = create(*c, "/api/tasks",
                       {{"title", "Fix checkout bug"},
                        {"description", ""},
                        {"column_id", column["id"]},
                        {"priority", "high"},
                        {"status", "pending"},
                        {"position", 0}});
    auto s = stream(owner, "/api/tasks/ai/assist", {{"action", "breakdown"}, {"task_id", task["id"]}});
    EXPECT_NE(s.head.find("text/event-stream"), std::string::npos);
    EXPECT_NE(s.text.find("Fix checkout bug"), std::string::npos);
    auto card = std::find_if(s.events.begin(), s.events.end(), [](auto& e) { return e["type"] == "ui"; });
    ASSERT_NE(card, s.events.end());
    EXPECT_EQ((*card)["component"], "subtask_list");
    EXPECT_EQ((*card)["data"][0]["title"], "Reproduce checkout bug");
    EXPECT_EQ(s.payloads.back(), "[DONE]");

    auto summary = stream(owner, "/api/tasks/ai/assist", {{"action", "summarize"}});
    EXPECT_NE(summary.text.find("Your board holds"), std::string::npos) << summary.text;
}

TEST_F(ChatApi, NoteAssistantStreamsOrAnswersJson) {
    const json body = {{"action", "extract_actions"},
                       {"content", "Title: Launch\n\n- [ ] Email the press kit\n- [x] Book the hall"}};
    auto s = stream(owner, "/api/notes/ai/assist?stream=true", body);
    auto card = std::find_if(s.events.begin(), s.events.end(), [](auto& e) { return e["type"] == "ui"; });
    ASSERT_NE(card, s.events.end());
    EXPECT_EQ((*card)["component"], "action_items");
    EXPECT_EQ((*card)["data"], json::parse(R"([{"text": "Email the press kit"}])"));
    EXPECT_EQ(s.payloads.back(), "[DONE]");

    auto c = server->client(owner.token);
    auto answer = json_of(post_json(*c, "/api/notes/ai/assist", body));
    EXPECT_EQ(answer.at("content"), s.text);
    EXPECT_EQ(answer.at("ui_components")[0]["component"], "action_items");
}

// An over-long request to the assistant ends at once with an "error" event saying why, which
// every stream reader shows; nothing is stored for it. Without streaming it is a 422.
TEST_F(ChatApi, OverLongAssistantRequestsEndAtOnceSayingWhy) {
    std::string words;
    for (int i = 0; i < 200'000; ++i) words += "word ";
    const std::string long_message(20'001, 'm');
    auto c = server->client(owner.token);
    auto conversation = create(*c, "/api/chat/conversations", {{"title", "Kept"}});
    const std::string messages_path =
        "/api/chat/conversations/" + conversation["id"].get<std::string>() + "/messages";
    const auto conversations_before = json_of(c->Get("/api/chat/conversations")).size();

    struct Case {
        std::string path;
        json body;
        std::string named;
    };
    const std::vector<Case> cases = {
        {"/api/notes/ai/assist", {{"action", "rewrite"}, {"content", "Title: Long\n\n" + words}}, "note"},
        {"/api/chat/conversations", {{"role", "user"}, {"content", long_message}}, "message"},
        {messages_path, {{"role", "user"}, {"content", long_message}}, "message"},
        {"/api/tasks/ai/assist", {{"action", "chat"}, {"prompt", long_message}}, "question"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.path);
        bool always_streamed = tc.path == "/api/tasks/ai/assist";
        auto s = stream(owner, tc.path + (always_streamed ? "" : "?stream=true"), tc.body);
        EXPECT_NE(s.head.find("200"), std::string::npos) << s.head;
        ASSERT_EQ(s.payloads.size(), 2u);
        EXPECT_EQ(s.events[0]["type"], "error");
        auto reason = s.events[0]["content"].get<std::string>();
        EXPECT_NE(reason.find(tc.named), std::string::npos) << reason;
        EXPECT_NE(reason.find("20,000 characters"), std::string::npos) << reason;
        EXPECT_EQ(s.payloads[1], "[DONE]");
        if (always_streamed) continue;

        auto refused = post_json(*c, tc.path, tc.body);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 422);
        EXPECT_EQ(json_of(refused).value("detail", ""), reason);
    }
    EXPECT_EQ(json_of(c->Get("/api/chat/conversations")).size(), conversations_before);
    EXPECT_TRUE(json_of(c->Get("/api/chat/conversations/" + conversation["id"].get<std::string>()))
                    .at("messages")
                    .empty());
}

}  // namespace

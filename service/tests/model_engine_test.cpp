// The language-model engine against a fake OpenAI-compatible server: words passed on as they
// arrive however the bytes are split, grounding in the user's own records and their cards, the
// user's model settings, every fault as one plain "error" event, the reader leaving, and the
// JSON answers that fall back to the built-in engine.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>

#include "assistant/recommendation_prompt.hpp"
#include "assistant/reply.hpp"
#include "fake_model_server.hpp"
#include "raw_http_stream.hpp"
#include "test_server.hpp"

using namespace wexly;
using namespace wexly::testing;
using nlohmann::json;

namespace {

// The configuration gets the name of the variable, not the key. The key itself is compared with
// the header the fake server receives and searched for in error texts, where it must not appear.
constexpr const char* kKeyVariable = "WEXLY_TEST_MODEL_KEY";
constexpr const char* kKey = "sk-test-0123456789-secret";

// Points a configuration at a model server. The key variable is left to the caller, since some
// tests run without one. The tests rely on these values: the silence case expects the 2 s in its
// error text, and the grounding test checks the model name and the 256 tokens.
void use_model_server(Config& config, const std::string& base_url, int timeout_s = 2) {
    config.assistant.engine = AssistantConfig::Engine::openai;
    ASSERT_TRUE(parse_model_server_url(base_url, config.assistant.server));
    config.assistant.model = "fake-model";
    config.assistant.timeout_s = timeout_s;
    config.assistant.max_tokens = 256;
}

// Each header ends with its own line break, because the block is placed as it is into a raw
// request.
std::string auth(const Account& account) {
    return std::string("X-API-Key: ") + kTestApiKey + "\r\nAuthorization: Bearer " + account.token + "\r\n";
}

// One streamed answer, taken apart: events holds the JSON payloads in order of arrival, and done
// is set by the closing [DONE] mark, which is not itself an event.
struct Answer {
    std::vector<json> events;
    std::string text;  // the tokens joined
    bool done = false;

    std::vector<json> of_type(const std::string& type) const {
        std::vector<json> out;
        for (const auto& e : events)
            if (e["type"] == type) out.push_back(e);
        return out;
    }
    // Gives the data of the first card of that kind, or JSON null when none was sent, so a test
    // can check for absence with is_null.
    json card(const std::string& component) const {
        for (const auto& e : of_type("ui"))
            if (e["component"] == component) return e["data"];
        return nullptr;
    }
};

// Undoes the layers from the outside in: the HTTP head, the chunked encoding, then the event
// framing. Without a complete head the result stays empty with done false, so a broken answer
// fails the checks of the caller.
Answer read_answer(const std::string& received) {
    Answer answer;
    const auto head_end = received.find("\r\n\r\n");
    if (head_end == std::string::npos) return answer;
    for (const auto& payload : sse_payloads(dechunk(received.substr(head_end + 4)))) {
        // Must be caught before the parse below, which would throw because [DONE] is not valid
        // JSON.
        if (payload == "[DONE]") {
            answer.done = true;
            continue;
        }
        answer.events.push_back(json::parse(payload));
        if (answer.events.back()["type"] == "token")
            answer.text += answer.events.back()["content"].get<std::string>();
    }
    return answer;
}

// Sends one request on its own connection and blocks until the stream ends. It takes any target,
// so the chat, task and note endpoints share it.
Answer ask(int port, const Account& account, const std::string& target, const json& body) {
    RawHttpStream client(port);
    client.post(target, auth(account), body.dump());
    client.read_to_end();
    return read_answer(client.received());
}

// One fake model server and one service serve all tests of this fixture, so records made by one
// test are still there in the next. A test scripts the fake before it asks, and counts on the list
// of recorded requests starting afresh with each script.
class ModelEngine : public ::testing::Test {
protected:
    // The order is fixed: the key must be in the environment before the service starts, because a
    // missing one stops the start, and the fake must be running before its address can go into the
    // configuration.
    static void SetUpTestSuite() {
        ::setenv(kKeyVariable, kKey, 1);
        fake = std::make_unique<FakeModelServer>();
        server = std::make_unique<TestServer>([](Config& config) {
            use_model_server(config, fake->base_url());
            config.assistant.api_key_env = kKeyVariable;
        });
        owner = server->register_user();
        stranger = server->register_user();
        owner_column = create(owner, "/api/tasks/columns", {{"name", "To Do"}})["id"];
        stranger_column = create(stranger, "/api/tasks/columns", {{"name", "To Do"}})["id"];
    }
    // The reverse of the set-up: the service goes first, while the model server it may still be
    // talking to exists.
    static void TearDownTestSuite() {
        server.reset();
        fake.reset();
        ::unsetenv(kKeyVariable);
    }

    // Without a conversation id this starts a new conversation; with one it adds a message to that
    // conversation. Both ask for a stream.
    static Answer chat(const Account& account, const std::string& message,
                       const std::string& conversation = "") {
        const auto target = conversation.empty()
                                ? "/api/chat/conversations?stream=true"
                                : "/api/chat/conversations/" + conversation + "/messages?stream=true";
        return ask(server->port(), account, target, {{"role", "user"}, {"content", message}});
    }
    // A request that got no answer at all counts as status 0, so it is reported as a failed check
    // before the result is used.
    static json create(const Account& account, const std::string& path, const json& body) {
        auto result = post_json(*server->client(account.token), path, body);
        EXPECT_EQ(result ? result->status : 0, 201) << (result ? result->body : "");
        return json_of(result);
    }
    // The body is taken by value because the column is added to it. Pass owner or stranger here:
    // the fixture holds a column for just these two, and an id other than the owner's gets the
    // stranger's.
    static json create_task(const Account& account, json body) {
        body["column_id"] = account.id == owner.id ? owner_column : stranger_column;
        return create(account, "/api/tasks", body);
    }
    // Relies on the system message being the first in the request.
    static std::string system_message(const json& request) { return request["messages"][0]["content"]; }

    static inline std::unique_ptr<FakeModelServer> fake;
    static inline std::unique_ptr<TestServer> server;
    static inline Account owner;
    static inline Account stranger;
    static inline std::string owner_column;
    static inline std::string stranger_column;
};

// The first words reach the reader while the model still holds back the rest, and pieces cut
// through a JSON line and through a two-byte character come out whole.
TEST_F(ModelEngine, WordsReachTheReaderAsTheyArriveHoweverTheBytesAreSplit) {
    // Shared between the test and the fake's answer, which waits on them until the reader reports
    // the first words.
    std::mutex mutex;
    std::condition_variable seen;
    bool reader_saw_first = false;
    fake->answer([&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/event-stream", [&](size_t, httplib::DataSink& sink) {
            const auto first = delta_frame("Hello ");
            sink.write(first.data(), first.size());
            {
                std::unique_lock lock(mutex);
                // The predicate covers a notification that arrives before the wait begins. The
                // limit of ten seconds lets the answer go on when the reader never reports, so the
                // test fails instead of hanging.
                seen.wait_for(lock, std::chrono::seconds(10), [&] { return reader_saw_first; });
            }
            std::string rest;
            // The frames are joined first, so that the cuts below ignore where one ends. The two
            // escaped bytes are a single character in UTF-8.
            for (const auto& frame : answer_frames({"w\xc3\xb6", "rld"})) rest += frame;
            for (std::size_t at = 0; at < rest.size(); at += 5) {
                // The last piece may be shorter: 12 bytes would go out as 5, 5 and 2.
                sink.write(rest.data() + at, std::min<std::size_t>(5, rest.size() - at));
                // The pause gives each piece the chance to travel alone instead of being merged
                // with the next.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            sink.done();
            return true;
        });
    });
    RawHttpStream client(server->port());
    client.post("/api/chat/conversations?stream=true", auth(owner), json({{"content", "Say hello"}}).dump());
    ASSERT_TRUE(client.read_until("Hello "));
    {
        // The flag changes under the lock so that the waiting side cannot check it, miss the
        // change and then sleep through the notification.
        std::lock_guard lock(mutex);
        reader_saw_first = true;
    }
    seen.notify_all();
    client.read_to_end();
    const auto answer = read_answer(client.received());
    EXPECT_EQ(answer.text, "Hello w\xc3\xb6rld");
    EXPECT_TRUE(answer.of_type("error").empty()) << answer.events.back().dump();
    EXPECT_TRUE(answer.done);
}

TEST_F(ModelEngine, GroundsTheModelInTheUsersOwnRecordsAndSendsTheirCards) {
    // Four records, each for one rule: a task that matches, one of the owner's that does not, a
    // matching one of another user, and a matching note that the question does not ask for.
    const auto launch = create_task(owner, {{"title", "Prepare launch checklist"}, {"priority", "urgent"}});
    create_task(owner, {{"title", "Water the plants"}, {"priority", "low"}});
    create_task(stranger, {{"title", "Launch the secret rocket"}, {"priority", "urgent"}});
    create(owner, "/api/notes", {{"title", "Launch retro"}, {"content", "What went well at the launch."}});

    // The fake sends nothing but text, so a card in the answer can only come from the service.
    fake->say("One task is about the launch: **Prepare launch checklist**.");
    const auto answer = chat(owner, "Which tasks are about the launch?");
    EXPECT_EQ(answer.text, "One task is about the launch: **Prepare launch checklist**.");
    ASSERT_EQ(answer.of_type("conversation").size(), 1u);
    const auto cards = answer.card("task_list");
    ASSERT_TRUE(cards.is_array()) << "the service sends the cards itself";
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]["id"], launch["id"]);
    EXPECT_TRUE(answer.card("note_list").is_null()) << "the question asked for tasks only";

    auto requests = fake->requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request["model"], "fake-model");
    EXPECT_EQ(request["stream"], true);
    EXPECT_EQ(request["max_tokens"], 256);
    // This test sets no temperature, so the value is the one a user has before changing it. The
    // settings test uses its own account to keep it that way.
    EXPECT_DOUBLE_EQ(request["temperature"].get<double>(), 0.7) << "the user's stored temperature";
    EXPECT_EQ(fake->authorizations()[0], std::string("Bearer ") + kKey);
    const auto system = system_message(request);
    EXPECT_NE(system.find("Prepare launch checklist"), std::string::npos);
    EXPECT_EQ(system.find("Water the plants"), std::string::npos) << "only the records the question is about";
    EXPECT_EQ(system.find("secret rocket"), std::string::npos) << "never another user's records";
    // The question goes last and word for word; the records found for it travel in the system
    // message.
    EXPECT_EQ(request["messages"].back(),
              json({{"role", "user"}, {"content", "Which tasks are about the launch?"}}));

    // A follow-up carries the conversation so far, and the answer was stored as it streamed.
    fake->say("Yes, it is urgent.");
    // The first answer announced the id of the conversation it created, and passing it on is what
    // makes the next message a follow-up.
    const auto id = answer.of_type("conversation")[0]["conversation_id"].get<std::string>();
    const auto follow_up = chat(owner, "Is it urgent?", id);
    EXPECT_EQ(follow_up.text, "Yes, it is urgent.");
    // Index 0 is the follow-up's request, as the new script began a new record. Earlier turns are
    // expected inside the system message, marked by who spoke.
    const auto history = system_message(fake->requests()[0]);
    EXPECT_NE(history.find("User: Which tasks are about the launch?"), std::string::npos) << history;
    EXPECT_NE(history.find("Assistant: One task is about the launch"), std::string::npos) << history;
}

// The user's stored choice must win over the configured "fake-model". A fresh account keeps the
// change away from the owner, whose defaults another test checks.
TEST_F(ModelEngine, HonoursTheUsersModelAndTemperature) {
    const auto account = server->register_user();
    auto result = put_json(*server->client(account.token), "/api/settings",
                           {{"ai_model", "tiny-llama"}, {"ai_temperature", 0.2}});
    ASSERT_EQ(result ? result->status : 0, 200);
    fake->say("Hi.");
    chat(account, "Hello there");
    ASSERT_EQ(fake->requests().size(), 1u);
    EXPECT_EQ(fake->requests()[0]["model"], "tiny-llama");
    EXPECT_DOUBLE_EQ(fake->requests()[0]["temperature"].get<double>(), 0.2);
}

// Each fault ends the answer with one "error" event naming the server and what happened; the
// stream still closes properly and the user's message stays stored.
TEST_F(ModelEngine, EveryFaultOfTheModelServerEndsWithOnePlainError) {
    // The common start of each message, ending in a space, so that a case adds just its own part,
    // such as "answered with status 503."
    const auto address = "The language model at 127.0.0.1:" + std::to_string(fake->port()) + " ";
    // The script is a function because the fake holds one script at a time; it is run when its
    // case is reached.
    struct Case {
        const char* name;
        std::function<void()> script;
        std::string says;
    };
    const Case cases[] = {
        {"error status", [] { fake->refuse(500, R"({"error": {"message": "model not loaded"}})"); },
         "answered with status 500 (model not loaded)."},
        {"key refused, and quoted",
         [] { fake->refuse(401, std::string(R"({"error": {"message": "Bad key )") + kKey + "\"}}"); },
         "answered with status 401 (Bad key [key])."},
        {"refused without a reason", [] { fake->refuse(503, "Service Unavailable"); },
         "answered with status 503."},
        {"malformed line",
         [] {
             // The good frame comes first, so the fault strikes after words have already reached
             // the reader and the status can no longer change.
             fake->stream({delta_frame("Half "), "data: {\"choices\": [oops\n\n"});
         },
         "sent a stream that could not be read."},
        {"error inside the stream",
         [] {
             // Unlike the malformed line this is valid JSON, so it has to be recognised by its
             // error member and its message passed on.
             fake->stream({delta_frame("Half "), "data: {\"error\": {\"message\": \"out of memory\"}}\n\n"});
         },
         "reported an error in the middle of its answer: out of memory."},
        {"cut stream",
         [] {
             // The connection closes without the stream's end.
             fake->stream_then(delta_frame("Half an answer"), [](httplib::DataSink&) { return false; });
         },
         "stopped in the middle of its answer."},
        {"silence",
         [] {
             // Silent for 3.5 s against a time-out of 2 s, and after a first word: the limit must
             // also hold in the middle of an answer, not just while waiting for its start.
             fake->stream_then(delta_frame("Thinking"), [](httplib::DataSink&) {
                 std::this_thread::sleep_for(std::chrono::milliseconds(3500));
                 return false;
             });
         },
         "did not answer within 2 s."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        // The case name makes the message unique, so the check of the stored text cannot be met by
        // another case's conversation.
        const auto message = std::string("Tell me about ") + c.name;
        const auto answer = chat(owner, message);
        const auto errors = answer.of_type("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0]["content"], address + c.says);
        // The [DONE] mark is not kept among the events, so the error is the last event even though
        // the stream is closed properly after it.
        EXPECT_EQ(answer.events.back()["type"], "error") << "nothing follows the error";
        EXPECT_TRUE(answer.done);
        // Matters most for the 401 case, where the model server quotes the key back and the user
        // must read [key] in its place.
        EXPECT_EQ(errors[0]["content"].get<std::string>().find(kKey), std::string::npos);
        const auto id = answer.of_type("conversation")[0]["conversation_id"].get<std::string>();
        // No id was passed to chat, so each case has its own conversation and its first stored
        // message is the one just sent.
        auto stored = json_of(server->client(owner.token)->Get("/api/chat/conversations/" + id));
        ASSERT_FALSE(stored["messages"].empty());
        EXPECT_EQ(stored["messages"][0]["content"], message) << "the user's message is kept";
    }
}

// Nothing listens on the address, or it speaks plain HTTP where TLS was configured.
TEST(ModelEngineAddress, AServerThatCannotBeReachedIsNamedInTheError) {
    // A port the system just handed out and nothing listens on.
    int closed_port = 0;
    {
        // The port is left at zero, which makes the system choose a free one at bind. The socket
        // never listens, so connections to that port are refused once it is closed.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // Bind does not report the port it chose; getsockname does, in network byte order, hence
        // the ntohs below.
        ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
        closed_port = ntohs(address.sin_port);
        ::close(fd);
    }
    // Speaks plain HTTP, so the https address in the second case reaches a live port but fails in
    // the TLS handshake. That separates "not reached securely" from "not reached".
    FakeModelServer plain;
    // Each expected text stops at the opening bracket, because the reason that follows comes from
    // the system or the TLS library and may vary.
    const std::pair<std::string, std::string> cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed_port) + "/v1",
         "The language model at 127.0.0.1:" + std::to_string(closed_port) + " could not be reached ("},
        {"https://127.0.0.1:" + std::to_string(plain.port()) + "/v1",
         "The language model at 127.0.0.1:" + std::to_string(plain.port()) +
             " could not be reached securely ("},
    };
    for (const auto& [url, says] : cases) {
        SCOPED_TRACE(url);
        // Each case needs a service of its own, as the model's address is given when the service
        // is built.
        TestServer server([&url](Config& config) { use_model_server(config, url); });
        const auto account = server.register_user();
        const auto answer =
            ask(server.port(), account, "/api/chat/conversations?stream=true", {{"content", "Hello"}});
        const auto errors = answer.of_type("error");
        ASSERT_EQ(errors.size(), 1u);
        // A search limited to position 0 tests for a prefix: it yields 0 when the message starts
        // with the text and npos otherwise.
        EXPECT_EQ(errors[0]["content"].get<std::string>().rfind(says, 0), 0u) << errors[0]["content"];
        EXPECT_TRUE(answer.done);
    }
}

TEST(ModelEngineAddress, AKeyVariableThatIsNotSetStopsTheStart) {
    ::unsetenv("WEXLY_TEST_UNSET_MODEL_KEY");
    try {
        // The constructor itself is expected to throw. The address just has to parse, since the
        // start must fail before any question is asked.
        TestServer server([](Config& config) {
            use_model_server(config, "http://127.0.0.1:9/v1");
            config.assistant.api_key_env = "WEXLY_TEST_UNSET_MODEL_KEY";
        });
        ADD_FAILURE() << "the service started without its model key";
    } catch (const ConfigError& error) {
        // The message must name the variable, so that whoever starts the service knows what to
        // set.
        EXPECT_NE(std::string(error.what()).find("WEXLY_TEST_UNSET_MODEL_KEY"), std::string::npos);
    }
}

// The model keeps the request open (sending only keep-alive comments, as servers do while a model
// loads); the reader leaving must close it at once, not at the next word or after the time-out.
TEST_F(ModelEngine, TheReaderLeavingCancelsTheModelRequestAtOnce) {
    // Atomic, because it is set while the model's answer is being written and polled by the test
    // at the same time.
    std::atomic<bool> cancelled{false};
    fake->stream_then(delta_frame("Thinking"), [&](httplib::DataSink& sink) {
        const std::string comment = ": still working\n\n";
        // 1500 rounds of 20 ms last 30 s, longer than the 20 s the test waits, so running out of
        // rounds cannot be mistaken for a cancelled request. The flag is set just when a write
        // fails, which is how the fake notices the closed connection.
        for (int i = 0; i < 1500; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!sink.write(comment.data(), comment.size())) {
                cancelled = true;
                return false;
            }
        }
        return false;
    });
    {
        // The end of this block destroys the client, and that is the reader leaving. Waiting for
        // the first word makes sure the model request is under way by then.
        RawHttpStream client(server->port());
        client.post("/api/chat/conversations?stream=true", auth(owner),
                    json({{"content", "Think hard"}}).dump());
        ASSERT_TRUE(client.read_until("Thinking"));
    }
    // Up to 1000 steps of 20 ms, so 20 s at most, and over as soon as the flag is set.
    for (int i = 0; i < 1000 && !cancelled; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(cancelled) << "the model server still had its request 20 s after the reader left";
}

// Breakdowns, action items and the home recommendation ask for JSON; what fails the checks is
// replaced by the built-in engine's answer, and the user never reads about it.
TEST_F(ModelEngine, JsonAnswersAreCheckedAndFallBackToTheBuiltInEngine) {
    const auto task = create_task(owner, {{"title", "Write the quarterly report"},
                                          {"priority", "high"},
                                          {"description", "Collect the figures and draft the summary."}});
    // Holds the same title, priority and description as the stored task, so that the built-in
    // engine called here gives the answer the service should fall back to. Change both together.
    assistant::TaskRecord record;
    record.title = "Write the quarterly report";
    record.priority = "high";
    record.description = "Collect the figures and draft the summary.";
    const auto builtin_subtasks = assistant::suggest_subtasks(record);
    const json breakdown = {{"action", "breakdown"}, {"task_id", task["id"]}};
    const json actions = {{"action", "extract_actions"},
                          {"content", "Title: Plan\n\n- [ ] Send the report\nNeed to call the supplier."}};
    // What the built-in engine finds in the content above: the open checkbox and the "Need to"
    // line, each without a priority, and nothing from the title line.
    const json builtin_actions =
        json::array({{{"text", "Send the report"}}, {{"text", "Need to call the supplier."}}});
    // This goes to the ordinary chat endpoint, so it is the template in its text that marks it as
    // a request for a recommendation.
    const std::string home =
        std::string("Recommend one task.\n") + std::string(assistant::kRecommendationTemplate);

    struct Case {
        const char* name;
        std::string model_says;
        std::string target;
        json body;
        const char* component;  // the card, or "" for the answer's text
        json expected;
    };
    // The rules differ by kind. Subtasks stand or fall together: two are too few, and one unknown
    // priority discards all three. An action item keeps its text and loses just the "urgent"
    // priority, but one without text discards the answer. Prose and a code fence around valid JSON
    // are tolerated. The recommendation comes back as compact JSON with its keys in alphabetical
    // order, whatever order the model used.
    const Case cases[] = {
        {"fenced subtasks",
         "Here you go:\n```json\n{\"subtasks\": [{\"title\": \"Gather figures\", \"priority\": \"high\", "
         "\"description\": \"From finance.\"}, {\"title\": \"Draft summary\", \"priority\": \"medium\"}, "
         "{\"title\": \"Send for review\", \"priority\": \"low\", \"description\": \"To the team.\"}]}\n```",
         "/api/tasks/ai/assist", breakdown, "subtask_list",
         json::array({{{"title", "Gather figures"}, {"priority", "high"}, {"description", "From finance."}},
                      {{"title", "Draft summary"}, {"priority", "medium"}},
                      {{"title", "Send for review"}, {"priority", "low"}, {"description", "To the team."}}})},
        {"too few subtasks",
         R"({"subtasks": [{"title": "Do it", "priority": "high"}, {"title": "Done", "priority": "low"}]})",
         "/api/tasks/ai/assist", breakdown, "subtask_list", builtin_subtasks},
        {"subtask with a made-up priority",
         R"({"subtasks": [{"title": "A", "priority": "critical"}, {"title": "B", "priority": "low"}, )"
         R"({"title": "C", "priority": "low"}]})",
         "/api/tasks/ai/assist", breakdown, "subtask_list", builtin_subtasks},
        {"prose instead of subtasks", "First gather the figures, then write.", "/api/tasks/ai/assist",
         breakdown, "subtask_list", builtin_subtasks},
        {"action items",
         R"({"action_items": [{"text": "Send the report", "priority": "urgent"}, {"text": "Call the supplier", "priority": "high"}]})",
         "/api/notes/ai/assist?stream=true", actions, "action_items",
         json::array({{{"text", "Send the report"}}, {{"text", "Call the supplier"}, {"priority", "high"}}})},
        {"action item without text", R"({"action_items": [{"priority": "high"}]})",
         "/api/notes/ai/assist?stream=true", actions, "action_items", builtin_actions},
        {"recommendation",
         R"({"title": "Finish the launch checklist", "description": "It is urgent and due today."})",
         "/api/chat/conversations?stream=true",
         {{"content", home}},
         "",
         R"({"description":"It is urgent and due today.","title":"Finish the launch checklist"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake->say(c.model_says);
        const auto answer = ask(server->port(), owner, c.target, c.body);
        EXPECT_TRUE(answer.of_type("error").empty());
        EXPECT_TRUE(answer.done);
        // Shows that a fallback replaced an answer from the model, rather than the model being
        // left out, and that a bad answer is not asked for again.
        EXPECT_EQ(fake->requests().size(), 1u) << "the model was asked";
        // An empty component name means that the result is the streamed text itself and not a
        // card.
        if (*c.component) {
            EXPECT_EQ(answer.card(c.component), c.expected);
        } else {
            EXPECT_EQ(answer.text, c.expected.get<std::string>());
        }
        EXPECT_EQ(answer.text.find("built-in"), std::string::npos) << "a fallback is logged, never shown";
    }
}

}  // namespace

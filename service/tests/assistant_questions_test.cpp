// The built-in assistant against a varied set of questions, follow-ups and actions a user asks of
// a small workspace (tests/fixtures/assistant_questions.json), through the real service and its
// database, with a second user's look-alike records that must never show.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <map>

#include "assistant/calendar_days.hpp"
#include "assistant/deterministic_assistant.hpp"
#include "assistant/recommendation_prompt.hpp"
#include "assistant/text_tools.hpp"
#include "ids.hpp"
#include "store/assistant_context.hpp"
#include "test_server.hpp"

namespace wexly::testing {
namespace {

using nlohmann::json;

// Puts the fixture's questions to a running test server and judges each answer by what its item
// expects. Two accounts are filled through the HTTP API once for the suite, and the tests share
// them. An item's keys decide whether it goes to chat, to the task or note helper, or to the home
// prompt; each route returns an Answer, which shortcomings turns into a list of complaints. Due
// dates are given as days from today, so the set does not age. The remaining tests compare the
// database search with the in-memory one and follow edits and deletions through it.
json fixture() {
    std::ifstream in(std::string(WEXLY_TEST_FIXTURES) + "/assistant_questions.json");
    // parse throws when the file is absent or malformed, so a broken fixture cannot pass for an
    // empty set of questions.
    return json::parse(in);
}

// An ISO timestamp opens with the date, and its first ten characters are YYYY-MM-DD.
std::string today() { return now_iso().substr(0, 10); }

// Expects YYYY-MM-DD, as the fixed offsets show; stoi throws when a part is not a number.
std::string weekday_name(const std::string& date) {
    static constexpr std::array<const char*, 7> names = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                         "Thursday", "Friday", "Saturday"};
    int y = std::stoi(date.substr(0, 4));
    unsigned m = static_cast<unsigned>(std::stoi(date.substr(5, 2)));
    unsigned d = static_cast<unsigned>(std::stoi(date.substr(8, 2)));
    std::chrono::weekday wd{std::chrono::sys_days{std::chrono::year{y} / m / d}};
    // c_encoding counts from Sunday as 0, which is why the names start there. 2026-03-10 gives 2,
    // Tuesday.
    return names[wd.c_encoding()];
}

// "{weekday+3}" becomes the name of the day three days from today.
std::string filled_in(std::string text) {
    auto at = text.find("{weekday+");
    if (at == std::string::npos) return text;
    auto end = text.find('}', at);
    // The marker "{weekday+" is nine characters long, so the number starts at at + 9 and runs up
    // to the brace. For "{weekday+3}" at position 0, end is 10 and the single character "3" is
    // read.
    int days = std::stoi(text.substr(at + 9, end - at - 9));
    // Replaces the marker with both braces, hence the + 1. Only the first marker in a text is
    // filled in.
    return text.replace(at, end - at + 1, weekday_name(assistant::add_days(today(), days)));
}

// Creates one account's records through the API and answers their titles by id.
std::map<std::string, std::string> create_workspace(httplib::Client& c, const json& workspace) {
    // Keyed by the id the server gives out, so a row in an answer can be traced to its account
    // even when both accounts use the same titles.
    std::map<std::string, std::string> title_of;
    std::map<std::string, std::string> column_id, collection_id;
    // Posts one record and expects 201. The result is tested before use because a failed
    // connection leaves it empty; the path and body in the message tell which record was turned
    // down.
    auto create = [&](const std::string& path, const json& body) {
        auto result = post_json(c, path, body);
        EXPECT_EQ(result ? result->status : 0, 201) << path << " " << (result ? result->body : "");
        return json_of(result);
    };
    // Columns are created before the tasks, which need their ids. A workspace that lists none gets
    // a single "To Do", the same name a task without a column falls back to.
    for (auto& name : workspace.value("columns", json::array({"To Do"})))
        column_id[name] = create("/api/tasks/columns", {{"name", name}})["id"];
    for (auto& task : workspace["tasks"]) {
        // The column is looked up by name, so a column named by a task has to be among those
        // created above.
        json body = {{"title", task["title"]},       {"description", task["description"]},
                     {"priority", task["priority"]}, {"status", task["status"]},
                     {"category", task["category"]}, {"column_id", column_id[task.value("column", "To Do")]}};
        // "due" is a number of days from today. A task without it is sent with no due_date key at
        // all.
        if (task.contains("due")) body["due_date"] = assistant::add_days(today(), task["due"].get<int>());
        title_of[create("/api/tasks", body)["id"]] = task["title"];
    }
    // Collections come before the notes for the same reason: notes refer to them by id.
    for (auto& name : workspace.value("collections", json::array()))
        collection_id[name] = create("/api/notes/collections", {{"name", name}})["id"];
    for (auto& note : workspace["notes"]) {
        json body = {{"title", note["title"]}, {"content", note["content"]}};
        if (note.contains("collection")) body["collection_id"] = collection_id[note["collection"]];
        title_of[create("/api/notes", body)["id"]] = note["title"];
    }
    for (auto& doc : workspace["documents"]) {
        json body = {{"title", doc["title"]},
                     {"content", doc["content"]},
                     {"type", doc["doc_type"]},
                     {"category", doc["category"]},
                     {"tags", doc["tags"]}};
        title_of[create("/api/knowledge/documents", body)["id"]] = doc["title"];
    }
    return title_of;
}

struct Answer {
    std::string text;
    json cards = json::array();  // [{component, data}]
};

// Card rows as titles; action items and subtasks by their text.
std::vector<std::string> card_titles(const Answer& answer) {
    // Rows are flattened across the cards in the order shown, which the checks for the first title
    // rely on. A row with neither key gives an empty string.
    std::vector<std::string> titles;
    for (auto& card : answer.cards) {
        for (auto& row : card["data"]) titles.push_back(row.value("title", row.value("text", "")));
    }
    return titles;
}

class AssistantQuestions : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. Records that a test creates stay in place for
    // the tests after it unless that test removes them.
    static void SetUpTestSuite() {
        server = std::make_unique<TestServer>();
        owner = server->register_user();
        stranger = server->register_user();
        auto set = fixture();
        owner_titles = create_workspace(*server->client(owner.token), set["workspace"]);
        stranger_titles = create_workspace(*server->client(stranger.token), set["stranger"]);
    }
    // The server is held in a static, which would otherwise live until the program exits;
    // resetting it ends the server with the suite.
    static void TearDownTestSuite() { server.reset(); }

    static Answer chat(const json& item) {
        auto c = server->client(owner.token);
        // Each item gets a conversation of its own, so that its question cannot be read as a
        // follow-up to the item before it.
        auto conversation = json_of(post_json(*c, "/api/chat/conversations", json::object()));
        // "after" holds the earlier user messages. They are really sent and answered in turn, so
        // the question meets a genuine history.
        std::vector<std::string> messages = item.value("after", std::vector<std::string>{});
        messages.push_back(item["ask"]);
        Answer answer;
        for (auto& message : messages) {
            auto reply = json_of(post_json(
                *c, "/api/chat/conversations/" + conversation["id"].get<std::string>() + "/messages",
                {{"role", "user"}, {"content", filled_in(message)}}));
            // Overwritten on each turn: only the reply to the last message, the question itself,
            // is judged.
            answer = {reply.value("content", ""), reply.value("ui_components", json::array())};
        }
        return answer;
    }

    // The board's assistant streams with a typing pace, so it is asked directly, over the same database.
    static Answer task_action(const json& item) {
        // Opens a second handle on the server's own store, so the engine sees the records that
        // were created through the API.
        Database db(server->store(), 1);
        StoredUserContext context(db, owner.id);
        assistant::TaskAssistRequest request;
        const std::string action = item["task"];
        // An action other than the three named here is treated as a chat question.
        request.action = action == "breakdown"    ? assistant::TaskAssistRequest::Action::breakdown
                         : action == "prioritize" ? assistant::TaskAssistRequest::Action::prioritize
                         : action == "summarize"  ? assistant::TaskAssistRequest::Action::summarize
                                                  : assistant::TaskAssistRequest::Action::chat;
        request.prompt = item.value("prompt", "");
        if (item.contains("of")) {
            // The fixture names a task by title because its id is known only after creation.
            // Titles should be unique within the workspace, since a later match replaces an
            // earlier one. If none matches, the request goes out without a task.
            for (auto& [id, title] : owner_titles) {
                if (title == item["of"]) request.task = context.task(id);
            }
        }
        Answer answer;
        assistant::DeterministicAssistant engine;
        engine.assist_tasks(request, context, [&](const assistant::StreamEvent& e) {
            if (e.kind == assistant::StreamEvent::Kind::token) answer.text += e.content;
            if (e.kind == assistant::StreamEvent::Kind::ui)
                answer.cards.push_back({{"component", e.component}, {"data", e.data}});
            // Always asks for more, so the complete answer is collected.
            return true;
        });
        return answer;
    }

    static Answer note_action(const json& item, const json& notes) {
        // The note's text comes from the item itself under the title "Draft", unless "of" names a
        // fixture note, whose title and content then take its place.
        std::string content = "Title: Draft\n\n" + item.value("text", "");
        for (auto& note : notes) {
            if (item.contains("of") && note["title"] == item["of"])
                content = "Title: " + note["title"].get<std::string>() + "\n\n" +
                          note["content"].get<std::string>();
        }
        json body = {{"action", item["note"]}, {"content", content}};
        // Sent only when the item has one, so the other actions are tested without the key.
        if (item.contains("prompt")) body["custom_prompt"] = item["prompt"];
        auto reply = json_of(post_json(*server->client(owner.token), "/api/notes/ai/assist", body));
        return {reply.value("content", ""), reply.value("ui_components", json::array())};
    }

    static Answer home(const json& item) {
        // A long prompt with a varying focus in the middle. It ends in kRecommendationTemplate,
        // taken from the assistant's own header, so that the test and the service share one
        // wording of the format.
        std::string prompt =
            "You are a productivity coach. Based on this user's current work context, give ONE specific, "
            "actionable recommendation for what they should focus on RIGHT NOW.\n\nIMPORTANT: Give a "
            "DIFFERENT and UNIQUE recommendation each time. Focus on " +
            item["home"].get<std::string>() +
            ". Be creative and specific. Random seed: 417\n\nContext:\n- Total tasks: 14\n- Current time: "
            "9:15:00 AM\n- Day: " +
            weekday_name(today()) + "\n\nRespond in this exact JSON format only, no markdown:\n" +
            std::string(assistant::kRecommendationTemplate);
        auto c = server->client(owner.token);
        // The first message is sent along with the creation of the conversation, and the reply is
        // read as the last message in the response.
        auto conversation =
            json_of(post_json(*c, "/api/chat/conversations", {{"role", "user"}, {"content", prompt}}));
        return {conversation["messages"].back().value("content", ""), json::array()};
    }

    // Static because SetUpTestSuite is static and the tests share the values; inline lets them be
    // defined inside the class.
    static inline std::unique_ptr<TestServer> server;
    static inline Account owner, stranger;
    static inline std::map<std::string, std::string> owner_titles, stranger_titles;
};

// Compares whole titles, case included.
bool holds(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// Finds the phrase anywhere in the text, ignoring case for ASCII letters only. An accented letter
// in a phrase must have the same case as in the answer.
bool says(const std::string& text, const std::string& phrase) {
    return assistant::lower_ascii(text).find(assistant::lower_ascii(phrase)) != std::string::npos;
}

// Every way the answer falls short of the item, in words; empty when it was answered well.
std::vector<std::string> shortcomings(const json& item, const Answer& answer,
                                      const std::map<std::string, std::string>& stranger_titles) {
    // Faults are gathered instead of stopping at the first, so one run shows all that is wrong
    // with an answer.
    std::vector<std::string> faults;
    auto titles = card_titles(answer);
    for (auto& card : answer.cards) {
        for (auto& row : card["data"]) {
            // Ids are compared, not titles, because the second account holds look-alikes. Rows
            // without an id, such as action items, are passed over.
            if (row.contains("id") && stranger_titles.contains(row["id"]))
                faults.push_back("shows another user's record " + row["id"].get<std::string>());
            if (card["data"].empty()) faults.push_back("sends an empty card");
        }
    }
    // "must" asks for at least these titles and lets others through; "must_not" bans some.
    for (auto& title : item.value("must", std::vector<std::string>{}))
        if (!holds(titles, title)) faults.push_back("misses " + title);
    for (auto& title : item.value("must_not", std::vector<std::string>{}))
        if (holds(titles, title)) faults.push_back("wrongly shows " + title);
    // "only" checks both directions: each listed title has to be shown, and each shown title has
    // to be listed. Their order is not checked here.
    if (item.contains("only")) {
        auto only = item["only"].get<std::vector<std::string>>();
        for (auto& title : only)
            if (!holds(titles, title)) faults.push_back("misses " + title);
        for (auto& title : titles)
            if (!holds(only, title)) faults.push_back("wrongly shows " + title);
    }
    if (item.contains("first") && (titles.empty() || titles.front() != item["first"]))
        faults.push_back("does not put " + item["first"].get<std::string>() + " first");
    // Used where several tasks would be an equally good start: one of them has to come first.
    if (item.contains("first_of") && (titles.empty() || !holds(item["first_of"], titles.front())))
        faults.push_back("does not start with the most pressing task");
    if (item.contains("cards") && answer.cards.size() != item["cards"].get<std::size_t>())
        faults.push_back("sends " + std::to_string(answer.cards.size()) + " cards");
    for (auto& phrase : item.value("says", std::vector<std::string>{}))
        if (!says(answer.text, phrase)) faults.push_back("does not say \"" + phrase + "\"");
    for (auto& phrase : item.value("says_not", std::vector<std::string>{}))
        if (says(answer.text, phrase)) faults.push_back("says \"" + phrase + "\"");
    std::size_t last = 0;
    for (auto& phrase : item.value("says_in_order", std::vector<std::string>{})) {
        // Each search starts where the previous phrase was found, so a phrase that occurs only
        // earlier in the text counts as out of place. Unlike says, this respects case. After a
        // miss the position stays put and the remaining phrases are still checked.
        auto at = answer.text.find(phrase, last);
        if (at == std::string::npos) {
            faults.push_back("does not list \"" + phrase + "\" in its place");
        } else {
            last = at;
        }
    }
    if (item.contains("subtasks")) {
        // Two numbers, the smallest and the largest count allowed, both included: with 3 and 6,
        // two subtasks or seven are a fault.
        auto range = item["subtasks"].get<std::vector<std::size_t>>();
        std::string joined;
        for (auto& card : answer.cards) {
            for (auto& row : card["data"]) {
                // Title and description are put together because a phrase may turn up in either;
                // the line break keeps it from matching across two subtasks.
                joined += row.value("title", "") + " " + row.value("description", "") + "\n";
                if (!row.contains("priority")) faults.push_back("a subtask without a priority");
            }
        }
        if (titles.size() < range[0] || titles.size() > range[1])
            faults.push_back(std::to_string(titles.size()) + " subtasks");
        for (auto& phrase : item.value("subtasks_say", std::vector<std::string>{}))
            if (!says(joined, phrase)) faults.push_back("no subtask about \"" + phrase + "\"");
    }
    // A partial match that ignores case, since extracting an action may capitalize or trim the
    // note's wording.
    auto action_says = [&](const std::string& phrase) {
        return std::any_of(titles.begin(), titles.end(), [&](auto& t) { return says(t, phrase); });
    };
    for (auto& phrase : item.value("actions", std::vector<std::string>{}))
        if (!action_says(phrase)) faults.push_back("no action item \"" + phrase + "\"");
    for (auto& phrase : item.value("actions_not", std::vector<std::string>{}))
        if (action_says(phrase)) faults.push_back("takes \"" + phrase + "\" for an action");
    if (item.value("json", false)) {
        // The last argument turns exceptions off, so bad JSON gives a discarded value. It fails
        // is_object, and the checks to its right, which index the value, are then not run. A
        // missing key reads as null and so fails is_string.
        auto parsed = json::parse(answer.text, nullptr, false);
        if (!parsed.is_object() || !parsed["title"].is_string() || !parsed["description"].is_string())
            faults.push_back("is not the JSON object asked for");
    }
    return faults;
}

TEST_F(AssistantQuestions, AnswersTheSetWellAndShowsOnlyTheUsersRecords) {
    auto set = fixture();
    std::size_t well = 0;
    for (auto& item : set["questions"]) {
        // The first key found decides the route, and an item with none of the three is a chat
        // question.
        Answer answer = item.contains("task")   ? task_action(item)
                        : item.contains("note") ? note_action(item, set["workspace"]["notes"])
                        : item.contains("home") ? home(item)
                                                : chat(item);
        auto faults = shortcomings(item, answer, stranger_titles);
        if (faults.empty()) {
            // Items answered well are only counted. A fault is reported without ending the loop,
            // so the tally at the end covers the whole set.
            ++well;
            continue;
        }
        std::string list;
        for (auto& f : faults) list += "\n  - " + f;
        // Prints the item, its faults and the full answer together, enough to see the cause
        // without running the question again.
        ADD_FAILURE() << item.dump() << list << "\n  answer: " << answer.text;
    }
    std::cout << "answered well: " << well << " of " << set["questions"].size() << "\n";
}

// The user's records copied into memory, searched by UserContext's own defaults.
class CopiedWorkspace : public assistant::UserContext {
public:
    // Takes everything over in the constructor and keeps no reference to the stored context. The
    // date is copied too, so that both searches judge due dates by the same day.
    explicit CopiedWorkspace(const StoredUserContext& stored)
        : tasks_(stored.tasks()),
          notes_(stored.notes()),
          documents_(stored.documents()),
          today_(stored.today()) {}
    std::vector<assistant::TaskRecord> tasks() const override { return tasks_; }
    std::vector<assistant::NoteRecord> notes() const override { return notes_; }
    std::vector<assistant::DocumentRecord> documents() const override { return documents_; }
    std::string today() const override { return today_; }

private:
    std::vector<assistant::TaskRecord> tasks_;
    std::vector<assistant::NoteRecord> notes_;
    std::vector<assistant::DocumentRecord> documents_;
    std::string today_;
};

// Keeps the order in which the records were found, so comparing two lists also compares their
// ranking.
template <typename Record>
std::vector<std::string> ids_of(const assistant::Matches<Record>& found) {
    std::vector<std::string> ids;
    for (auto& r : found.records) ids.push_back(r.id);
    return ids;
}

// The index in the database and the in-memory search must find and order the same records.
TEST_F(AssistantQuestions, IndexedAndInMemorySearchesAgree) {
    Database db(server->store(), 1);
    StoredUserContext stored(db, owner.id);
    CopiedWorkspace copied(stored);
    const std::string today = stored.today();
    using assistant::TaskQuery;
    // The queries are picked to pull the two searches apart: no words at all, upper case with an
    // accent, several words at once, a hyphenated word without a match, and a date window with a
    // low limit of 3. The window runs from today to six days on, seven days in all.
    const std::vector<TaskQuery> task_queries = {
        {},
        {{"report"}, {}, {}, "", "", false, "", 10},
        {{"CAFÉ"}, {}, {}, "", "", false, "", 10},
        {{"engineering", "crash"}, {"pending", "in_progress"}, {}, "", "", false, "", 10},
        {{"launch", "passport"}, {}, {}, "", "", false, "", 10},
        {{}, {"pending"}, {"urgent", "high"}, today, assistant::add_days(today, 6), false, "", 3},
        {{}, {}, {}, "", "", true, "", 10},
        {{}, {}, {}, "", "", false, "in progress", 10},
        {{"nothing-like-this"}, {}, {}, "", "", false, "", 10},
    };
    for (auto& query : task_queries) {
        auto indexed = stored.find_tasks(query);
        auto in_memory = copied.find_tasks(query);
        // The total and all_words are compared besides the ids, so that agreeing on the rows shown
        // is not enough. The printed words tell which query failed.
        EXPECT_EQ(ids_of(indexed), ids_of(in_memory)) << ::testing::PrintToString(query.words);
        EXPECT_EQ(indexed.total, in_memory.total) << ::testing::PrintToString(query.words);
        EXPECT_EQ(indexed.all_words, in_memory.all_words) << ::testing::PrintToString(query.words);
    }
    // The last query allows a single note, which makes the two searches agree on which one ranks
    // first.
    const std::vector<assistant::NoteQuery> note_queries = {{{}, "", 10},
                                                            {{"running"}, "", 10},
                                                            {{"béchamel"}, "", 10},
                                                            {{"budget"}, "meetings", 10},
                                                            {{"launch"}, "", 1}};
    for (auto& query : note_queries) {
        auto indexed = stored.find_notes(query);
        auto in_memory = copied.find_notes(query);
        EXPECT_EQ(ids_of(indexed), ids_of(in_memory)) << ::testing::PrintToString(query.words);
        EXPECT_EQ(indexed.total, in_memory.total) << ::testing::PrintToString(query.words);
    }
    // Documents are searched by words alone here, starting with no words.
    for (auto& words :
         std::vector<std::vector<std::string>>{{}, {"api"}, {"security", "passwords"}, {"writing"}}) {
        auto indexed = stored.find_documents({words, 10});
        auto in_memory = copied.find_documents({words, 10});
        EXPECT_EQ(ids_of(indexed), ids_of(in_memory)) << ::testing::PrintToString(words);
        EXPECT_EQ(indexed.total, in_memory.total) << ::testing::PrintToString(words);
    }
}

// Edits and deletions reach the index at once, and a record is only ever found by its owner.
TEST_F(AssistantQuestions, TheIndexFollowsEditsAndDeletions) {
    auto c = server->client(owner.token);
    // The test makes its own column and records, so it leaves the fixture's untouched. The counts
    // below rely on no fixture task of the owner having "kickoff" or "retrospective" in it.
    auto column =
        json_of(post_json(*c, "/api/tasks/columns", {{"name", "Scratch"}}))["id"].get<std::string>();
    auto task =
        json_of(post_json(*c, "/api/tasks", {{"title", "Draft the kickoff memo"}, {"column_id", column}}));
    auto note =
        json_of(post_json(*c, "/api/notes", {{"title", "Kickoff"}, {"content", "Agenda for the kickoff."}}));
    Database db(server->store(), 1);
    // Both contexts read through one database handle while the changes go through the server, so a
    // change is seen only if it reached the store.
    StoredUserContext mine(db, owner.id), theirs(db, stranger.id);
    auto tasks_about = [](const StoredUserContext& context, const std::string& word) {
        return context.find_tasks({{word}, {}, {}, "", "", false, "", 10}).total;
    };
    auto notes_about = [](const StoredUserContext& context, const std::string& word) {
        return context.find_notes({{word}, "", 10}).total;
    };
    EXPECT_EQ(tasks_about(mine, "kickoff"), 1u);
    // The same word that finds the owner's task must find nothing for the second account, although
    // both are in one database.
    EXPECT_EQ(tasks_about(theirs, "kickoff"), 0u);
    EXPECT_EQ(notes_about(theirs, "agenda"), 0u);

    const std::string task_path = "/api/tasks/" + task["id"].get<std::string>();
    const std::string note_path = "/api/notes/" + note["id"].get<std::string>();
    // Only the changed field is sent. The search must then drop the old word as well as learn the
    // new one, which is why both are looked up afterwards.
    ASSERT_EQ(put_json(*c, task_path, {{"title", "Draft the retrospective memo"}})->status, 200);
    ASSERT_EQ(put_json(*c, note_path, {{"content", "Seating plan."}})->status, 200);
    EXPECT_EQ(tasks_about(mine, "kickoff"), 0u);
    EXPECT_EQ(tasks_about(mine, "retrospective"), 1u);
    // The note keeps its title "Kickoff", so the check uses "agenda", a word that stood only in
    // the replaced content.
    EXPECT_EQ(notes_about(mine, "agenda"), 0u);
    EXPECT_EQ(notes_about(mine, "seating"), 1u);

    // Besides testing removal, this takes the test's task and note out of the shared workspace
    // again.
    ASSERT_EQ(c->Delete(task_path)->status, 204);
    ASSERT_EQ(c->Delete(note_path)->status, 204);
    EXPECT_EQ(tasks_about(mine, "retrospective"), 0u);
    EXPECT_EQ(notes_about(mine, "seating"), 0u);
}

}  // namespace
}  // namespace wexly::testing

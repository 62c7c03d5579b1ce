// The assistant seam: requests from chat, the task board and the note editor go in,
// stream events come out. Engines read the user's records only through UserContext.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "assistant/stream_event.hpp"

namespace wexly::assistant {

struct TaskRecord {
    std::string id;
    std::string title;
    std::string description;
    std::string priority;  // low, medium, high, urgent
    std::string status;    // pending, in_progress, completed
    std::string category;
    std::string due_date;  // empty when none; a date or a date-time
    std::string column_name;
};

struct NoteRecord {
    std::string id;
    std::string title;
    std::string content;
    std::string collection_name;  // empty when the note has no collection
};

struct DocumentRecord {
    std::string id;
    std::string title;
    std::string content;
    std::string type;
    std::string category;
    std::vector<std::string> tags;
};

// What the user chose for the assistant, for engines that can honour it.
struct AssistantPreferences {
    std::string model;                  // empty: the engine's own choice
    std::optional<double> temperature;  // 0 to 1
};

// A search of one user's tasks. Every condition given applies; `words` rank the matches by
// relevance, and records about all of the words come before (and instead of) those about some.
struct TaskQuery {
    std::vector<std::string> words;
    std::vector<std::string> statuses;    // any of these; empty for every status
    std::vector<std::string> priorities;  // any of these; empty for every priority
    std::string due_from;                 // "YYYY-MM-DD", inclusive; empty for no lower bound
    std::string due_to;                   // inclusive; empty for no upper bound
    bool undated = false;                 // only tasks without a due date
    std::string column;                   // a column's name (case-folded match); empty for every column
    std::size_t limit = 10;

    bool dated() const { return !due_from.empty() || !due_to.empty(); }
};

struct NoteQuery {
    std::vector<std::string> words;
    std::string collection;  // a collection's name; empty for every note
    std::size_t limit = 10;
};

struct DocumentQuery {
    std::vector<std::string> words;
    std::size_t limit = 10;
};

// The first `limit` matches, best first, and how many there are in all.
template <typename Record>
struct Matches {
    std::vector<Record> records;
    std::size_t total = 0;
    bool all_words = false;  // the matches hold every word of the query (or the query had none)
};

// Read-only view of one user's workspace. Implementations load lazily, so an
// answer that needs no notes never reads them.
class UserContext {
public:
    virtual ~UserContext() = default;
    virtual std::vector<TaskRecord> tasks() const = 0;
    virtual std::vector<NoteRecord> notes() const = 0;
    virtual std::vector<DocumentRecord> documents() const = 0;
    // Today's calendar date as YYYY-MM-DD, for due-date reasoning.
    virtual std::string today() const = 0;
    virtual AssistantPreferences preferences() const { return {}; }

    // Searches. By default they filter and rank the lists above in memory; a store with an index
    // answers them itself, in the same order (see record_search.hpp). Tasks come most pressing
    // first, notes and documents newest first, each after relevance when the query has words.
    virtual Matches<TaskRecord> find_tasks(const TaskQuery& query) const;
    virtual Matches<NoteRecord> find_notes(const NoteQuery& query) const;
    virtual Matches<DocumentRecord> find_documents(const DocumentQuery& query) const;
    // The names a question may use as places ("the Review column", "my Recipes notes").
    virtual std::vector<std::string> column_names() const;
    virtual std::vector<std::string> collection_names() const;
};

struct ChatTurn {
    std::string role;  // user or assistant
    std::string content;
};

struct ChatRequest {
    std::string message;
    std::vector<ChatTurn> history;  // earlier turns of the conversation, oldest first
};

struct TaskAssistRequest {
    enum class Action { breakdown, prioritize, summarize, chat };
    Action action = Action::chat;
    std::optional<TaskRecord> task;  // the task to break down, when one was chosen
    std::string prompt;
};

struct NoteAssistRequest {
    enum class Action { summarize, extract_actions, rewrite, custom };
    Action action = Action::summarize;
    std::string content;  // "Title: {title}" + blank line + body
    std::string selected_text;
    std::string custom_prompt;
};

class Assistant {
public:
    virtual ~Assistant() = default;
    // Pause a live stream leaves between token events; engines that produce text at
    // their own speed need none.
    virtual std::chrono::milliseconds token_pace() const { return std::chrono::milliseconds(0); }
    virtual void chat(const ChatRequest& request, const UserContext& context, const EventSink& sink) = 0;
    virtual void assist_tasks(const TaskAssistRequest& request, const UserContext& context,
                              const EventSink& sink) = 0;
    virtual void assist_note(const NoteAssistRequest& request, const UserContext& context,
                             const EventSink& sink) = 0;
};

}  // namespace wexly::assistant

// The assistant seam: requests from chat, the task board and the note editor go in,
// stream events come out. Engines read the user's records only through UserContext.
#pragma once

#include <chrono>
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

// Each request: find the records, ask the model, pass its words on as they come, then the cards.
#include "assistant/model/model_assistant.hpp"

#include "assistant/model/model_prompts.hpp"
#include "assistant/model/retrieval.hpp"
#include "assistant/model/structured_answers.hpp"
#include "assistant/note_text.hpp"
#include "assistant/recommendation_prompt.hpp"
#include "assistant/reply.hpp"
#include "http/request_log.hpp"

namespace wexly::assistant {
namespace {

// Answers chat, task and note requests with a language model, in one of two ways. Prose goes
// through stream_answer, which relays each piece as a token event as it arrives. Answers that must
// be JSON are gathered by whole_answer, which runs stream_answer with a sink that keeps the tokens
// back, and are shown only once they have been parsed. Unreadable JSON hands the request to
// builtin_; a model that fails or a reader who leaves ends the request without that fallback. Both
// ways share under_way_, the count of answers in progress.
constexpr std::size_t kMostTaskCards = 10;
constexpr std::size_t kMostNoteCards = 10;
constexpr std::size_t kMostDocumentCards = 5;

// Takes records from the front, so the caller's order decides which are shown: 12 tasks with a
// limit of 10 lose the last two.
template <typename Record, typename Card>
nlohmann::json cards_of(const std::vector<Record>& records, std::size_t most, Card card) {
    nlohmann::json out = nlohmann::json::array();
    for (std::size_t i = 0; i < records.size() && i < most; ++i) out.push_back(card(records[i]));
    return out;
}

// Cards only for kinds that matched something: an empty card says nothing the text does not.
bool send_cards(const GroundingRecords& records, const EventSink& sink) {
    if (!records.tasks.empty() &&
        !sink(StreamEvent::ui("task_list", cards_of(records.tasks, kMostTaskCards, task_card_record))))
        return false;
    if (!records.notes.empty() &&
        !sink(StreamEvent::ui("note_list", cards_of(records.notes, kMostNoteCards, note_card_record))))
        return false;
    if (!records.documents.empty() &&
        !sink(StreamEvent::ui("knowledge_results",
                              cards_of(records.documents, kMostDocumentCards, document_card_record))))
        return false;
    return true;
}

// Holds one of the engine's places for the length of an answer.
class Place {
public:
    // fetch_add returns the count before this answer. With most = 8, the eighth answer sees 7 and
    // gets a place, the ninth sees 8 and does not. Adding and testing in one atomic step keeps two
    // threads from both taking the last place.
    Place(std::atomic<std::size_t>& under_way, std::size_t most) : under_way_(under_way) {
        taken_ = under_way_.fetch_add(1) < most;
    }
    // Gives back the count even when no place was taken, because the constructor added to it in
    // either case.
    ~Place() { under_way_.fetch_sub(1); }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    bool taken() const { return taken_; }

private:
    std::atomic<std::size_t>& under_way_;
    bool taken_ = false;
};

// Sends a sentence that counts the records, then the card `component` of the records `read` finds
// in the model's JSON. False when the answer is not the JSON asked for: nothing was sent.
template <typename Lead>
bool send_card(const std::string& answer, std::optional<nlohmann::json> (*read)(std::string_view),
               const char* component, const Lead& lead, const EventSink& sink) {
    // Reading comes before the first event, so a caller told false can still send a different
    // answer without mixing the two.
    auto records = read(answer);
    if (!records) return false;
    // The size is used before the records are moved into the card. A false from the sink means the
    // reader has gone, so the card is skipped, yet the result stays true: the JSON was good and no
    // fallback is due.
    if (sink(StreamEvent::token(lead(records->size()))))
        sink(StreamEvent::ui(component, std::move(*records)));
    return true;
}

void log_fallback(const std::string& what) {
    log_event("assistant: the language model's " + what +
              " was not the JSON asked for; the built-in engine answered instead");
}

}  // namespace

CompletionRequest ModelAssistant::completion(std::vector<ModelMessage> messages,
                                             const UserContext& context) const {
    const auto preferences = context.preferences();
    CompletionRequest request;
    // The user's own choice of model wins over the configured one, while the token limit comes
    // from the settings alone.
    request.model = preferences.model.empty() ? settings_.model : preferences.model;
    request.messages = std::move(messages);
    request.temperature = preferences.temperature;
    request.max_tokens = settings_.max_tokens;
    return request;
}

bool ModelAssistant::stream_answer(const CompletionRequest& request, const EventSink& sink) {
    // Held until the function returns, so the place stays occupied for the whole stream and is
    // freed on each way out, including a fault.
    Place place(under_way_, settings_.most_at_once);
    if (!place.taken()) {
        sink(StreamEvent::error("The language model at " + settings_.server.url.address() +
                                " is busy with other answers. Please try again in a moment."));
        return false;
    }
    try {
        // The sink's result goes back to stream_completion, where false ends the exchange; the
        // stop token also ends it while no text is arriving.
        auto end = stream_completion(
            settings_.server, request,
            [&](std::string_view text) { return sink(StreamEvent::token(std::string(text))); },
            sink.stop_token());
        // A reader who left gives false without an error event, as nobody is there to read one.
        return end == CompletionEnd::finished;
    } catch (const ModelFault& fault) {
        log_problem(std::string("assistant: ") + fault.what());
        sink(StreamEvent::error(fault.what()));
        return false;
    }
}

std::optional<std::string> ModelAssistant::whole_answer(const CompletionRequest& request,
                                                        const EventSink& sink) {
    std::string answer;
    // Tokens are kept back and answered with true so the stream goes on. Other events, such as an
    // error from stream_answer, still reach the real sink.
    bool finished = stream_answer(request, sink.wrapped([&](const StreamEvent& event) {
        if (event.kind != StreamEvent::Kind::token) return sink(event);
        answer += event.content;
        return true;
    }));
    // A partial answer is thrown away. The caller just returns, since an error event has already
    // gone out or the reader has left.
    if (!finished) return std::nullopt;
    return answer;
}

void ModelAssistant::chat(const ChatRequest& request, const UserContext& context, const EventSink& sink) {
    if (is_recommendation_prompt(request.message)) {
        auto answer = whole_answer(
            completion(recommendation_prompt(request.message, context.tasks(), context.today()), context),
            sink);
        if (!answer) return;
        if (auto recommendation = recommendation_in(*answer)) {
            // Sends the parsed value written out again, not the model's raw text.
            sink(StreamEvent::token(recommendation->dump()));
            return;
        }
        log_fallback("recommendation");
        builtin_->chat(request, context, sink);
        return;
    }
    // The same records ground the prompt and fill the cards, so the cards show what the answer was
    // based on. They follow only an answer that finished.
    const auto records = records_for_question(request, context);
    if (stream_answer(completion(chat_prompt(request, records, context.today()), context), sink))
        send_cards(records, sink);
}

void ModelAssistant::assist_tasks(const TaskAssistRequest& request, const UserContext& context,
                                  const EventSink& sink) {
    if (request.action != TaskAssistRequest::Action::breakdown) {
        stream_answer(completion(board_prompt(request, context.tasks(), context.today()), context), sink);
        return;
    }
    // A copy, because a task may be filled in below while request.task stays as it was; the lead
    // sentence uses that to tell whether the task was picked here.
    auto task = request.task;
    if (!task) {
        auto open = rank_open_tasks(context.tasks());
        // With nothing to break down, the built-in engine's words say so.
        if (open.empty()) return builtin_->assist_tasks(request, context, sink);
        task = open.front();
    }
    auto answer = whole_answer(completion(breakdown_prompt(*task, context.today()), context), sink);
    if (!answer) return;
    const auto lead = [&](std::size_t count) {
        return (request.task ? "" : "No task was selected, so I picked your most pressing one. ") +
               std::string("Here is \"") + task->title + "\" broken down into " + std::to_string(count) +
               " steps. Add the ones you want to your board.";
    };
    if (!send_card(*answer, subtasks_in, "subtask_list", lead, sink)) {
        log_fallback("breakdown");
        // Passes on the original request, without the task picked above.
        builtin_->assist_tasks(request, context, sink);
    }
}

void ModelAssistant::assist_note(const NoteAssistRequest& request, const UserContext& context,
                                 const EventSink& sink) {
    if (request.action != NoteAssistRequest::Action::extract_actions) {
        stream_answer(completion(note_prompt(request), context), sink);
        return;
    }
    auto answer = whole_answer(completion(note_prompt(request), context), sink);
    if (!answer) return;
    const auto title = split_note(request.content).title;
    const std::string where = title.empty() ? "this note" : "\"" + title + "\"";
    const auto lead = [&](std::size_t count) {
        // Zero items is a valid result, not a failure: the sentence says so and the empty card
        // still follows. One item gives "1 action item", two give "2 action items".
        return count == 0 ? "I found no action items in " + where + "."
                          : "I found " + std::to_string(count) + " action item" + (count == 1 ? "" : "s") +
                                " in " + where + ".";
    };
    if (!send_card(*answer, action_items_in, "action_items", lead, sink)) {
        log_fallback("action items");
        builtin_->assist_note(request, context, sink);
    }
}

}  // namespace wexly::assistant

// The assistant's limits around a real engine: over-long requests get one "error" event that
// says why, long answers stop at the token limit with one, and old chat turns give way first.
#include <gtest/gtest.h>

#include <memory>

#include "assistant/answer_limits.hpp"
#include "assistant/bounded_assistant.hpp"
#include "assistant/deterministic_assistant.hpp"

namespace wexly::assistant {
namespace {

// Puts a BoundedAssistant around the deterministic engine and checks what a listener hears when a
// request or an answer is too large. The listener counts tokens and keeps the other events in
// order, so an error can be checked for its number, its wording and its place. Requests are sized
// to fall just over, exactly at or under the limits, and the workspace is empty so that size comes
// from the request alone. The last test calls within_limits without an engine, to look at the
// trimmed request itself.
class EmptyWorkspace : public UserContext {
public:
    std::vector<TaskRecord> tasks() const override { return {}; }
    std::vector<NoteRecord> notes() const override { return {}; }
    std::vector<DocumentRecord> documents() const override { return {}; }
    std::string today() const override { return "2026-03-10"; }
};

struct Heard {
    std::size_t tokens = 0;
    std::vector<StreamEvent> others;  // everything but tokens, in order
};

// Checks while it collects: a token that arrives after an error fails at once. Other late events
// are caught by the callers, which check how many there are.
Heard listen(const std::function<void(const EventSink&)>& ask) {
    Heard heard;
    ask([&](const StreamEvent& event) {
        if (event.kind == StreamEvent::Kind::token) {
            EXPECT_TRUE(heard.others.empty() || heard.others.back().kind != StreamEvent::Kind::error)
                << "nothing follows an error";
            ++heard.tokens;
        } else {
            heard.others.push_back(event);
        }
        return true;
    });
    return heard;
}

std::string repeat(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

BoundedAssistant bounded_engine() { return BoundedAssistant(std::make_shared<DeterministicAssistant>()); }

NoteAssistRequest note_request(NoteAssistRequest::Action action, std::string content,
                               std::string selection = "", std::string prompt = "") {
    NoteAssistRequest request;
    request.action = action;
    request.content = std::move(content);
    request.selected_text = std::move(selection);
    request.custom_prompt = std::move(prompt);
    return request;
}

TEST(AssistantLimits, OverLongRequestsGetOnlyAnErrorThatSaysWhy) {
    auto engine = bounded_engine();
    EmptyWorkspace workspace;
    // "word " is five characters, so 4,000 of them reach the limit exactly and the one "x" goes
    // over it.
    const std::string too_long = repeat("word ", 4000) + "x";  // 20,001 characters
    TaskAssistRequest long_question{TaskAssistRequest::Action::chat, std::nullopt, too_long};
    TaskAssistRequest long_task{TaskAssistRequest::Action::breakdown,
                                TaskRecord{"t", "Plan", too_long, "low", "pending", "", "", ""}, ""};
    using Action = NoteAssistRequest::Action;
    struct Case {
        const char* what;
        std::function<void(const EventSink&)> ask;
        // A word the error text must contain, so that the user learns which of several inputs was
        // too long.
        const char* named;
    };
    // Each case makes one field too long and keeps the rest short, so the error can only be about
    // that field. The callables hold references to the engine, the workspace and the requests
    // above, and are run before those go out of scope.
    const std::vector<Case> cases = {
        {"chat message",
         [&](const EventSink& sink) {
             engine.chat({too_long, {}}, workspace, sink);
         },
         "message"},
        {"task question", [&](const EventSink& sink) { engine.assist_tasks(long_question, workspace, sink); },
         "question"},
        {"task description", [&](const EventSink& sink) { engine.assist_tasks(long_task, workspace, sink); },
         "description"},
        {"note",
         [&](const EventSink& sink) {
             engine.assist_note(note_request(Action::rewrite, too_long), workspace, sink);
         },
         "note"},
        {"selection",
         [&](const EventSink& sink) {
             engine.assist_note(note_request(Action::summarize, "Title: t", too_long), workspace, sink);
         },
         "selected text"},
        {"instruction",
         [&](const EventSink& sink) {
             engine.assist_note(note_request(Action::custom, "Title: t\n\nbody", "", too_long), workspace,
                                sink);
         },
         "instruction"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        auto heard = listen(tc.ask);
        // The refusal has to come before any part of an answer.
        EXPECT_EQ(heard.tokens, 0u);
        // Fatal, because the checks below index the one event.
        ASSERT_EQ(heard.others.size(), 1u);
        EXPECT_EQ(heard.others[0].kind, StreamEvent::Kind::error);
        EXPECT_NE(heard.others[0].content.find(tc.named), std::string::npos) << heard.others[0].content;
        EXPECT_NE(heard.others[0].content.find("20,000 characters"), std::string::npos)
            << heard.others[0].content;
    }
}

TEST(AssistantLimits, InputsUpToTheLimitAreAnswered) {
    auto engine = bounded_engine();
    EmptyWorkspace workspace;
    // Exactly the limit, which must still pass; the test above shows that one character more does
    // not.
    const std::string at_limit = repeat("word ", 4000);  // 20,000 characters
    using Action = NoteAssistRequest::Action;
    auto whole_note = listen([&](const EventSink& sink) {
        engine.assist_note(note_request(Action::summarize, at_limit), workspace, sink);
    });
    EXPECT_GT(whole_note.tokens, 0u);
    // With a selection the selection is the subject: a longer note around it does not matter.
    auto selected = listen([&](const EventSink& sink) {
        // The note is 40,000 characters, twice the limit, and would be refused on its own. With a
        // selection it is only surroundings, which the last test shows being cut down instead.
        engine.assist_note(note_request(Action::summarize, at_limit + at_limit, "Ship the release today."),
                           workspace, sink);
    });
    EXPECT_GT(selected.tokens, 0u);
    EXPECT_TRUE(selected.others.empty());
}

// The note is 13 characters of title plus 4,500 times four, 18,013 in all, so the input passes and
// only the answer, at about 9,000 words, runs into its limit.
TEST(AssistantLimits, LongAnswersStopAtTheTokenLimitWithAnError) {
    auto engine = bounded_engine();
    EmptyWorkspace workspace;
    // 9,000 words fit the input limit, and a rewrite answers with as many.
    auto request = note_request(NoteAssistRequest::Action::rewrite, "Title: Long\n\n" + repeat("a b ", 4500));
    std::size_t tokens = 0;
    std::vector<StreamEvent> after;
    engine.assist_note(request, workspace, [&](const StreamEvent& event) {
        // Once anything but a token has arrived, later tokens are stored as well. The check for
        // exactly one stored event therefore also catches tokens that follow the error.
        if (event.kind == StreamEvent::Kind::token && after.empty())
            ++tokens;
        else
            after.push_back(event);
        return true;
    });
    EXPECT_EQ(tokens, kMaxAnswerTokens);
    ASSERT_EQ(after.size(), 1u) << "the engine stops once the limit is reached";
    EXPECT_EQ(after[0].kind, StreamEvent::Kind::error);
    // The sentence is compared in full, so a change to its wording or its number has to be made
    // here too.
    EXPECT_EQ(after[0].content, "This answer reached the assistant's limit of 4,000 words and stops here.");
}

TEST(AssistantLimits, ChatKeepsTheNewestTurnsThatFit) {
    // With its six-letter label each turn is 9,006 characters. The two newest come to 18,012 and
    // are kept; the third would make 27,018, so the oldest is dropped whole.
    const std::string turn = repeat("x", 9000);
    ChatRequest request{
        "next question",
        {{"user", "oldest" + turn}, {"assistant", "middle" + turn}, {"user", "newest" + turn}}};
    auto fitted = within_limits(request);
    ASSERT_EQ(fitted.history.size(), 2u);
    // The turns that remain stay in their original order, the older one first.
    EXPECT_TRUE(fitted.history[0].content.starts_with("middle"));
    EXPECT_TRUE(fitted.history[1].content.starts_with("newest"));
    EXPECT_EQ(fitted.message, "next question");
    // A note around a selection is cut to the limit; a note without one is left whole.
    auto around = within_limits(note_request(NoteAssistRequest::Action::rewrite, repeat("y", 30000), "part"));
    // The 30,000 characters around the selection "part" are cut to the limit exactly, without an
    // error.
    EXPECT_EQ(around.content.size(), kMaxInputCharacters);
    EXPECT_EQ(
        within_limits(note_request(NoteAssistRequest::Action::rewrite, repeat("y", 100))).content.size(),
        100u);
}

}  // namespace
}  // namespace wexly::assistant

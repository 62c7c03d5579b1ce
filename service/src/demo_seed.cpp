// Sample workspace for the demo account: a board, two collections of notes and four knowledge
// documents, written once in one transaction so a failed start leaves no half-made account.
#include "demo_seed.hpp"

#include "auth/passwords.hpp"
#include "http/request_log.hpp"
#include "ids.hpp"
#include "store/collection_repository.hpp"
#include "store/column_repository.hpp"
#include "store/document_repository.hpp"
#include "store/note_repository.hpp"
#include "store/settings_repository.hpp"
#include "store/task_repository.hpp"
#include "store/user_repository.hpp"

#include <array>

namespace wexly {

namespace {

// The 64-bit type makes `days * kDayMs` a 64-bit product. In 32 bits it would overflow from 25
// days on, as 25 * 86,400,000 is 2,160,000,000.
constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;

// A calendar date `days` from today, as the board's date field writes it.
std::string date_in(int days) { return iso_from_millis(now_millis() + days * kDayMs).substr(0, 10); }

// `column` is an index from 0 to 2 into the ids that seed_workspace collects, used without a
// bounds check. The texts are plain pointers to literals, which lets the table be constexpr.
struct SampleTask {
    int column;
    const char* title;
    const char* description;
    const char* priority;
    const char* status;
    const char* category;
    int due_in_days;  // 0: no due date
};

// Column and status are separate values that nothing ties together, so keep them in step when
// editing: 0 goes with pending, 1 with in_progress, 2 with completed. The array size must match
// the number of rows, because a missing row would be filled with null pointers.
constexpr std::array<SampleTask, 9> kTasks = {{
    {0, "Draft the Q3 planning memo", "Outline goals, owners and the three biggest risks.", "high", "pending",
     "planning", 3},
    {0, "Book the team offsite venue", "Two options near the station; needs a room for 12.", "medium",
     "pending", "operations", 10},
    {0, "Review pull request #142", "Check the migration and the new index.", "urgent", "pending",
     "engineering", 1},
    {0, "Renew the domain name", "", "low", "pending", "admin", 21},
    {1, "Redesign the onboarding emails", "Shorter copy, one call to action each.", "medium", "in_progress",
     "marketing", 7},
    {1, "Fix flaky login test", "Fails about once in twenty runs on CI.", "high", "in_progress",
     "engineering", 2},
    {1, "Prepare the monthly budget report", "Pull numbers from the finance sheet.", "medium", "in_progress",
     "finance", 5},
    {2, "Ship release 2.4", "Release notes published and tagged.", "high", "completed", "engineering", -2},
    {2, "Send the customer survey", "", "low", "completed", "research", 0},
}};

// `collection` is an index into collection_ids, where 0 is "Work" and 1 is "Personal"; any
// negative value leaves the note outside both.
struct SampleNote {
    int collection;  // -1: none
    const char* title;
    const char* content;
    bool pinned;
};

constexpr std::array<SampleNote, 5> kNotes = {{
    {0, "Weekly sync — agenda",
     "# Weekly sync\n\n- Release 2.4 retrospective\n- Hiring update\n- **Decision:** move the offsite to "
     "May\n",
     true},
    {0, "Project kickoff notes",
     "## Goals\n\n1. Launch the new dashboard\n2. Cut page load time in half\n\n> Keep the scope small.\n",
     false},
    {1, "Reading list", "- *Deep Work*\n- *The Pragmatic Programmer*\n- *Thinking in Systems*\n", false},
    {1, "Ideas for the blog",
     "- How we test with a real database\n- Our writing checklist\n- `git` tricks we use daily\n", false},
    {-1, "Groceries", "- Coffee beans\n- Oat milk\n- Apples\n", false},
}};

// Room for up to three tags; unused places hold nullptr and are skipped when the document is
// built.
struct SampleDocument {
    const char* title;
    const char* content;
    const char* type;
    const char* category;
    std::array<const char*, 3> tags;
};

// The four rows each use a different type: markdown, text, code and url. In the url row the
// address is the first line of the content, as the struct has no field of its own for it.
constexpr std::array<SampleDocument, 4> kDocuments = {{
    {"Team handbook",
     "# Team handbook\n\nHow we plan, review and ship. Weekly planning on Monday, demos on Friday.\n",
     "markdown",
     "Guides",
     {"process", "team", nullptr}},
    {"Meeting etiquette",
     "Start on time. Share an agenda a day ahead. End with owners and dates for every action item.",
     "text",
     "Guides",
     {"meetings", nullptr, nullptr}},
    {"Retry helper",
     "async function retry(fn, attempts = 3) {\n  for (let i = 1; ; i++) {\n    try { return await fn(); }\n"
     "    catch (e) { if (i >= attempts) throw e; }\n  }\n}\n",
     "code",
     "Engineering",
     {"javascript", "snippet", nullptr}},
    {"Style guide",
     "https://example.com/style-guide\n\nOur writing and design conventions.",
     "url",
     "Design",
     {"writing", "design", nullptr}},
}};

// Runs inside the transaction that seed_demo_account opened on the same connection and does not
// commit, so an exception here leaves the commit undone. Columns come before tasks and collections
// before notes, because the later rows need the ids that the earlier create calls return.
void seed_workspace(Connection& db, const std::string& user_id) {
    SettingsRepository(db, user_id).get();

    ColumnRepository columns(db, user_id);
    std::array<std::string, 3> column_ids;
    // The order of these names gives meaning to SampleTask::column: a task with column 1 lands in
    // "In Progress". Reordering them moves the sample tasks as well.
    const std::array<const char*, 3> names = {"On Deck", "In Progress", "Done"};
    for (std::size_t i = 0; i < names.size(); ++i) column_ids[i] = columns.create(names[i], std::nullopt).id;

    TaskRepository tasks(db, user_id);
    for (const auto& sample : kTasks) {
        NewTask task;
        task.column_id = column_ids[sample.column];
        task.title = sample.title;
        task.description = sample.description;
        task.priority = sample.priority;
        task.status = sample.status;
        task.category = sample.category;
        // Offsets are relative to the day of seeding, so the board looks current whenever the
        // account is made; -2 gives the day before yesterday. As 0 stands for no date, a task due
        // today cannot be expressed.
        if (sample.due_in_days != 0) task.due_date = date_in(sample.due_in_days);
        tasks.create(task);
    }

    CollectionRepository collections(db, user_id);
    // Elements of a braced list are evaluated from left to right, so "Work" is created first and
    // holds index 0, as kNotes expects.
    const std::array<std::string, 2> collection_ids = {
        collections.create("Work", std::string("work")).id,
        collections.create("Personal", std::string("favorite")).id};
    NoteRepository notes(db, user_id);
    for (const auto& sample : kNotes) {
        NewNote note{sample.title, sample.content, std::nullopt, sample.pinned};
        // The note starts with no collection, and the sign test keeps -1 from being used as an
        // array index.
        if (sample.collection >= 0) note.collection_id = collection_ids[sample.collection];
        notes.create(note);
    }

    DocumentRepository documents(db, user_id);
    for (const auto& sample : kDocuments) {
        NewDocument document{
            sample.title, sample.content, sample.type, sample.category, std::string("Wexly Team"),
            {},           std::nullopt};
        // "Team handbook" ends up with two tags and "Meeting etiquette" with one, since the null
        // places add nothing.
        for (const char* tag : sample.tags)
            if (tag) document.tags.emplace_back(tag);
        documents.create(document);
    }
}

}  // namespace

// Looks for the account first, so a normal restart costs one lookup and no hashing. Otherwise it
// hashes the password, then creates the user and the whole workspace in a single transaction.
void seed_demo_account(Services& services) {
    const Config& config = services.config;
    {
        // The inner block ends this handle's life before the password is hashed, so the
        // deliberately slow hashing does not hold a connection or keep a transaction open.
        auto db = services.db.acquire();
        if (UserRepository(*db).find_by_email(config.demo_email)) return;
    }
    std::string hash = hash_password(config.demo_password);
    auto db = services.db.acquire();
    Transaction transaction(*db);
    auto user = UserRepository(*db).create(config.demo_email, hash, "Demo User");
    // Leaving here skips both the seeding and the commit, so an account made by someone else gets
    // no second set of sample data.
    if (!user) return;  // another process created it meanwhile
    seed_workspace(*db, user->id);
    transaction.commit();
    // Logged after the commit, so a failure that throws earlier never reports an account as
    // created.
    log_event("created the demo account " + config.demo_email);
}

}  // namespace wexly

// The in-memory searches behind UserContext's defaults, and the fields each kind of record is
// searched by: a title weighs most, then labels such as category and tags, then the body.
#include "assistant/record_search.hpp"

#include <algorithm>

#include "assistant/reply.hpp"
#include "assistant/search_terms.hpp"

namespace wexly::assistant {
namespace {

// Selects a user's records in memory. Each find method takes the full list, removes what the
// query's exact filters exclude and hands the rest to keep_relevant with the query's words, its
// limit and a function that names the record's weighted fields. The two name methods collect
// distinct column and collection names from the same records. An empty filter places no
// restriction.
bool listed(const std::vector<std::string>& options, const std::string& value) {
    return options.empty() || std::find(options.begin(), options.end(), value) != options.end();
}

// Compares folded forms, so a query's column or collection need not be spelled exactly as stored.
bool same_name(const std::string& a, const std::string& b) { return fold_text(a) == fold_text(b); }

}  // namespace

// Checks status, priority and due date only; the column is left to find_tasks.
bool task_fits(const TaskQuery& query, const TaskRecord& task) {
    if (!listed(query.statuses, task.status) || !listed(query.priorities, task.priority)) return false;
    if (query.undated && !task.due_date.empty()) return false;
    if (query.dated()) {
        if (task.due_date.empty()) return false;
        // Year-month-day text sorts in date order, so strings can be compared directly. Without
        // the cut, "2025-03-10T09:00" would sort after a due_to of "2025-03-10" and miss that
        // inclusive bound.
        const auto date = task.due_date.substr(0, 10);
        if (!query.due_from.empty() && date < query.due_from) return false;
        if (!query.due_to.empty() && date > query.due_to) return false;
    }
    return true;
}

std::vector<Field> task_fields(const TaskRecord& task) {
    return {{task.title, 3}, {task.category, 2}, {task.description, 1}};
}

std::vector<Field> note_fields(const NoteRecord& note) { return {{note.title, 3}, {note.content, 1}}; }

std::vector<Field> document_fields(const DocumentRecord& document) {
    std::vector<Field> fields = {{document.title, 3}, {document.category, 2}, {document.content, 1}};
    // Each tag is a field of its own, with the weight of the category.
    for (auto& tag : document.tags) fields.push_back({tag, 2});
    return fields;
}

Matches<TaskRecord> UserContext::find_tasks(const TaskQuery& query) const {
    auto tasks = this->tasks();
    std::erase_if(tasks, [&](const TaskRecord& t) {
        return !task_fits(query, t) || (!query.column.empty() && !same_name(t.column_name, query.column));
    });
    // Sorted before keep_relevant applies the words and the limit, so it receives the tasks in
    // task_precedes order.
    std::stable_sort(tasks.begin(), tasks.end(), task_precedes);
    return keep_relevant(std::move(tasks), query.words, query.limit, task_fields);
}

Matches<NoteRecord> UserContext::find_notes(const NoteQuery& query) const {
    auto notes = this->notes();
    if (!query.collection.empty())
        std::erase_if(notes,
                      [&](const NoteRecord& n) { return !same_name(n.collection_name, query.collection); });
    return keep_relevant(std::move(notes), query.words, query.limit, note_fields);
}

Matches<DocumentRecord> UserContext::find_documents(const DocumentQuery& query) const {
    return keep_relevant(documents(), query.words, query.limit, document_fields);
}

// Lists names in order of first appearance, compared exactly and not folded.
std::vector<std::string> UserContext::column_names() const {
    std::vector<std::string> names;
    for (auto& t : tasks())
        if (std::find(names.begin(), names.end(), t.column_name) == names.end())
            names.push_back(t.column_name);
    return names;
}

std::vector<std::string> UserContext::collection_names() const {
    std::vector<std::string> names;
    for (auto& n : notes()) {
        // Notes outside any collection have an empty name and are left out.
        if (!n.collection_name.empty() &&
            std::find(names.begin(), names.end(), n.collection_name) == names.end())
            names.push_back(n.collection_name);
    }
    return names;
}

}  // namespace wexly::assistant

// SQL for tasks; every statement is scoped by the owning user and every multi-row change is
// one transaction.
#include "store/task_repository.hpp"

#include "http/json_writer.hpp"
#include "ids.hpp"
#include "store/case_fold.hpp"
#include "store/json_fields.hpp"
#include "store/ordered_rows.hpp"
#include "store/trash_repository.hpp"

namespace wexly {

namespace {

// The column order is a contract: read_task and visit fetch by index, from 0 for the id to 12 for
// the revision, so a new column must be added in all three places. The trailing space lets callers
// append JOIN or WHERE directly.
constexpr const char* kSelect =
    "SELECT t.id, t.column_id, t.title, t.description, t.priority, t.status, t.category, t.due_date, "
    "t.position, "
    "t.created_at, t.updated_at, t.progress, t.revision FROM tasks t ";

// One user's column as a list for the position helpers. The parameters follow the order of the
// question marks.
OrderedList tasks_in(const std::string& user_id, const std::string& column_id) {
    return {"tasks", "user_id = ? AND column_id = ?", {user_id, column_id}};
}

// An integer read of NULL gives 0 in SQLite, so the null check is what keeps unset progress apart
// from a progress of 0.
std::optional<std::int64_t> optional_integer(const Statement& row, int column) {
    if (row.is_null(column)) return std::nullopt;
    return row.integer(column);
}

Task read_task(const Statement& row) {
    return Task{row.text(0),    row.text(1), row.text(2),          row.text(3),
                row.text(4),    row.text(5), row.optional_text(6), row.optional_text(7),
                row.integer(8), row.text(9), row.text(10),         optional_integer(row, 11),
                row.integer(12)};
}

}  // namespace

// Builds the query from the filters that are set, then hands over each row as views into the
// statement's current row. A view ends when the loop steps on, so `each` must copy whatever it
// wants to keep. The filter values are bound, not pasted into the SQL.
std::size_t TaskRepository::visit(const TaskFilter& filter,
                                  const std::function<void(const TaskView&)>& each) {
    // Each condition added below must push its values in the same order as its question marks,
    // because the position in `params` is the bind index.
    std::string sql = std::string(kSelect) + "JOIN task_columns c ON c.id = t.column_id WHERE t.user_id = ?";
    std::vector<std::string> params{user_id_};
    if (filter.column_id) {
        sql += " AND t.column_id = ?";
        params.push_back(*filter.column_id);
    }
    if (filter.status) {
        sql += " AND t.status = ?";
        params.push_back(*filter.status);
    }
    if (filter.priority) {
        sql += " AND t.priority = ?";
        params.push_back(*filter.priority);
    }
    if (filter.search) {
        // Both sides go through fold_case, the SQL function for the stored text and the C++ one
        // for the search text. instr looks for a plain substring, so % and _ have no special
        // meaning as they would with LIKE. The text is pushed twice, once for each question mark.
        sql += " AND (instr(fold_case(t.title), ?) > 0 OR instr(fold_case(t.description), ?) > 0)";
        params.push_back(fold_case(*filter.search));
        params.push_back(fold_case(*filter.search));
    }
    sql += " ORDER BY c.position, t.position";
    // The limit is a number while `params` holds texts, so it is bound apart, after them. With a
    // user and a status filter the texts take indexes 0 and 1 and the limit takes 2, which is
    // params.size().
    if (filter.limit) sql += " LIMIT ?";
    auto stmt = db_.prepare(sql);
    for (std::size_t i = 0; i < params.size(); ++i) stmt.bind(static_cast<int>(i), params[i]);
    if (filter.limit) stmt.bind(static_cast<int>(params.size()), *filter.limit);
    auto optional_view = [&](int column) -> std::optional<std::string_view> {
        if (stmt.is_null(column)) return std::nullopt;
        return stmt.text_view(column);
    };
    std::size_t count = 0;
    while (stmt.step()) {
        each(TaskView{stmt.text_view(0), stmt.text_view(1), stmt.text_view(2), stmt.text_view(3),
                      stmt.text_view(4), stmt.text_view(5), optional_view(6), optional_view(7),
                      stmt.integer(8), stmt.text_view(9), stmt.text_view(10), optional_integer(stmt, 11),
                      stmt.integer(12)});
        ++count;
    }
    return count;
}

// Runs visit() and copies each view into an owning Task, since the views end with their row.
std::vector<Task> TaskRepository::list(const TaskFilter& filter) {
    auto text = [](std::optional<std::string_view> v) -> std::optional<std::string> {
        return v ? std::optional<std::string>(std::string(*v)) : std::nullopt;
    };
    std::vector<Task> tasks;
    visit(filter, [&](const TaskView& t) {
        tasks.push_back(Task{std::string(t.id), std::string(t.column_id), std::string(t.title),
                             std::string(t.description), std::string(t.priority), std::string(t.status),
                             text(t.category), text(t.due_date), t.position, std::string(t.created_at),
                             std::string(t.updated_at), t.progress, t.revision});
    });
    return tasks;
}

// Borrows every text from `task`, which must outlive the view and stay unchanged meanwhile; a view
// of a temporary Task would dangle after the statement.
TaskView view_of(const Task& task) {
    auto optional_view = [](const std::optional<std::string>& v) -> std::optional<std::string_view> {
        return v ? std::optional<std::string_view>(*v) : std::nullopt;
    };
    return TaskView{task.id,
                    task.column_id,
                    task.title,
                    task.description,
                    task.priority,
                    task.status,
                    optional_view(task.category),
                    optional_view(task.due_date),
                    task.position,
                    task.created_at,
                    task.updated_at,
                    task.progress,
                    task.revision};
}

nlohmann::json to_json(const Task& task) {
    nlohmann::json json = {{"id", task.id},
                           {"title", task.title},
                           {"description", task.description},
                           {"column_id", task.column_id},
                           {"priority", task.priority},
                           {"status", task.status},
                           {"category", nullable(task.category)},
                           {"due_date", nullable(task.due_date)},
                           {"position", task.position},
                           {"created_at", task.created_at},
                           {"updated_at", task.updated_at},
                           {"revision", task.revision}};
    if (task.progress) json["progress"] = *task.progress;
    return json;
}

// Must give the same fields as to_json(const Task&), so a field added to one has to be added to
// the other.
void write_json(JsonWriter& out, const TaskView& task) {
    out.begin_object()
        .key("id")
        .value(task.id)
        .key("title")
        .value(task.title)
        .key("description")
        .value(task.description)
        .key("column_id")
        .value(task.column_id)
        .key("priority")
        .value(task.priority)
        .key("status")
        .value(task.status)
        .key("category")
        .value(task.category)
        .key("due_date")
        .value(task.due_date)
        .key("position")
        .value(task.position)
        .key("created_at")
        .value(task.created_at)
        .key("updated_at")
        .value(task.updated_at)
        .key("revision")
        .value(task.revision);
    if (task.progress) out.key("progress").value(*task.progress);
    out.end_object();
}

std::optional<Task> TaskRepository::find(const std::string& id) {
    auto stmt = db_.prepare(std::string(kSelect) + "WHERE t.id = ? AND t.user_id = ?");
    stmt.bind_all(id, user_id_);
    if (!stmt.step()) return std::nullopt;
    return read_task(stmt);
}

// Opens a gap in the column and inserts into it, all in one transaction so no reader sees the gap.
// With tasks at 0, 1 and 2 and a requested position of 1, the last two move to 2 and 3 and the new
// one takes 1. Without a position, `at` is the list's size, 3, and nothing has to move.
Task TaskRepository::create(const NewTask& task) {
    Transaction transaction(db_, user_id_);
    auto list = tasks_in(user_id_, task.column_id);
    std::int64_t size = list_size(db_, list);
    std::int64_t at = clamp_position(task.position.value_or(size), size);
    shift_positions(db_, list, at, +1);
    std::string now = now_iso();
    // Progress starts unset, and revision, left out here, takes the 1 from Task's own initializer.
    // The INSERT names neither column, so the table's defaults must agree with these values.
    Task record{new_id(),
                task.column_id,
                task.title,
                task.description,
                task.priority,
                task.status,
                task.category,
                task.due_date,
                at,
                now,
                now,
                std::nullopt};
    db_.prepare(
           "INSERT INTO tasks (id, user_id, column_id, title, description, priority, status, category, "
           "due_date, "
           "position, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all(record.id, user_id_, record.column_id, record.title, record.description, record.priority,
                  record.status, record.category, record.due_date, at, now, now)
        .run();
    transaction.commit();
    return record;
}

// Reads, checks and writes inside one transaction, so the revision that was checked is still the
// stored one when the UPDATE runs. An unknown id, or one of another user, gives nullopt before
// anything is written.
std::optional<Task> TaskRepository::update(const std::string& id, const TaskChanges& changes,
                                           const ExpectedRevision& expected) {
    Transaction transaction(db_, user_id_);
    auto task = find(id);
    if (!task) return std::nullopt;
    require_revision(expected, *task, "task");
    if (changes.title) task->title = *changes.title;
    if (changes.description) task->description = *changes.description;
    if (changes.priority) task->priority = *changes.priority;
    if (changes.status) task->status = *changes.status;
    // For category, due date and progress the outer optional says whether to change the field and
    // the inner one is the new value. An absent outer keeps "work", while an outer holding nullopt
    // overwrites it and stores NULL.
    if (changes.category) task->category = *changes.category;
    if (changes.due_date) task->due_date = *changes.due_date;
    if (changes.progress) task->progress = *changes.progress;
    task->updated_at = now_iso();
    // Mirrors the SQL's revision + 1, so the returned task carries the number now in the row.
    ++task->revision;
    auto stmt = db_.prepare(
        "UPDATE tasks SET title = ?, description = ?, priority = ?, status = ?, category = ?, due_date = ?, "
        "updated_at = ?, progress = ?, revision = revision + 1 WHERE id = ? AND user_id = ?");
    // These seven values fill indexes 0 to 6. Progress at 7, the id at 8 and the user at 9 follow
    // by hand, so a new column in the SET list shifts those numbers.
    stmt.bind_all(task->title, task->description, task->priority, task->status, task->category,
                  task->due_date, task->updated_at);
    if (task->progress)
        stmt.bind(7, *task->progress);
    else
        stmt.bind(7, nullptr);
    stmt.bind(8, id).bind(9, user_id_).run();
    transaction.commit();
    return task;
}

// Closes the gap in the old column before opening one in the new, which makes a move within one
// column work by the same steps. Take A, B, C, D at 0 to 3 and move B to 2: B is parked, C and D
// drop to 1 and 2, D goes back up to 3, and B lands at 2, giving A, C, B, D.
std::optional<Task> TaskRepository::move(const std::string& id, const std::string& column_id,
                                         std::int64_t position) {
    Transaction transaction(db_, user_id_);
    auto task = find(id);
    if (!task) return std::nullopt;
    auto source = tasks_in(user_id_, task->column_id);
    // Parked first, so that the old position is free when the rows behind it move down by one.
    park_row(db_, source, id);
    shift_positions(db_, source, task->position + 1, -1);

    auto target = tasks_in(user_id_, column_id);
    // The parked row still belongs to its old column and is counted there. In a move within one
    // column it must not count as its own neighbour: four tasks leave three others, so the last
    // valid position is 3.
    std::int64_t size = list_size(db_, target) - (column_id == task->column_id ? 1 : 0);
    std::int64_t at = clamp_position(position, size);
    shift_positions(db_, target, at, +1);
    task->column_id = column_id;
    task->position = at;
    task->updated_at = now_iso();
    ++task->revision;
    // Takes the row out of its parked place; until this runs it has no proper position, so it must
    // share the transaction with the shifts.
    db_.prepare(
           "UPDATE tasks SET column_id = ?, position = ?, updated_at = ?, revision = revision + 1 "
           "WHERE id = ? AND user_id = ?")
        .bind_all(column_id, at, task->updated_at, id, user_id_)
        .run();
    transaction.commit();
    return task;
}

// The copy for the trash, the delete and the closing of the gap succeed or fail together. The
// revision is checked before the first write.
bool TaskRepository::remove(const std::string& id, const ExpectedRevision& expected) {
    Transaction transaction(db_, user_id_);
    auto task = find(id);
    if (!task) return false;
    require_revision(expected, *task, "task");
    // Must come before the DELETE, because keep() copies the row from the tasks table and records
    // nothing when it is gone.
    TrashRepository(db_, user_id_).keep(TrashKind::task, id, task->title);
    db_.prepare("DELETE FROM tasks WHERE id = ? AND user_id = ?").bind_all(id, user_id_).run();
    // Runs after the delete, when the position is free: removing the task at 1 of four brings
    // those at 2 and 3 down to 1 and 2.
    shift_positions(db_, tasks_in(user_id_, task->column_id), task->position + 1, -1);
    transaction.commit();
    return true;
}

}  // namespace wexly

// SQL for task_columns; every statement is scoped by the owning user.
#include "store/column_repository.hpp"

#include "ids.hpp"
#include "store/ordered_rows.hpp"
#include "store/trash_repository.hpp"

namespace wexly {

namespace {

// Keeps one user's board columns in a gapless order while they are added, moved and removed. This
// helper names the list that the shared position functions work on: the user's rows in
// task_columns. Each change runs in a transaction, because shifting the neighbours and writing the
// column itself must succeed or fail together.
OrderedList columns_of(const std::string& user_id) { return {"task_columns", "user_id = ?", {user_id}}; }

ColumnRecord read_column(const Statement& row) {
    return ColumnRecord{row.text(0), row.text(1), row.integer(2), row.text(3), row.text(4), row.integer(5)};
}

}  // namespace

nlohmann::json to_json(const ColumnRecord& column) {
    return {{"id", column.id},
            {"name", column.name},
            {"position", column.position},
            {"created_at", column.created_at},
            {"updated_at", column.updated_at},
            {"revision", column.revision}};
}

std::vector<ColumnRecord> ColumnRepository::list() {
    // The creation time decides between columns that share a position.
    auto stmt = db_.prepare(
        "SELECT id, name, position, created_at, updated_at, revision FROM task_columns WHERE user_id = ? "
        "ORDER BY position, created_at");
    stmt.bind_all(user_id_);
    std::vector<ColumnRecord> columns;
    while (stmt.step()) columns.push_back(read_column(stmt));
    return columns;
}

std::optional<ColumnRecord> ColumnRepository::find(const std::string& id) {
    auto stmt = db_.prepare(
        "SELECT id, name, position, created_at, updated_at, revision FROM task_columns "
        "WHERE id = ? AND user_id = ?");
    stmt.bind_all(id, user_id_);
    if (!stmt.step()) return std::nullopt;
    return read_column(stmt);
}

ColumnRecord ColumnRepository::create(const std::string& name, std::optional<std::int64_t> position) {
    Transaction transaction(db_, user_id_);
    auto list = columns_of(user_id_);
    std::int64_t size = list_size(db_, list);
    // Without a position the size itself is used, which is the slot after the last column. With
    // columns at 0, 1 and 2, inserting at 1 moves the last two to 2 and 3 before the new row is
    // written.
    std::int64_t at = clamp_position(position.value_or(size), size);
    shift_positions(db_, list, at, +1);
    std::string now = now_iso();
    ColumnRecord column{new_id(), name, at, now, now};
    db_.prepare(
           "INSERT INTO task_columns (id, user_id, name, position, created_at, updated_at) VALUES (?, ?, ?, "
           "?, ?, ?)")
        .bind_all(column.id, user_id_, name, at, now, now)
        .run();
    transaction.commit();
    return column;
}

std::optional<ColumnRecord> ColumnRepository::update(const std::string& id,
                                                     const std::optional<std::string>& name,
                                                     std::optional<std::int64_t> position,
                                                     const ExpectedRevision& expected) {
    Transaction transaction(db_, user_id_);
    auto column = find(id);
    if (!column) return std::nullopt;
    require_revision(expected, *column, "column");
    if (name) column->name = *name;
    if (position) {
        auto list = columns_of(user_id_);
        // A move takes the column out, closes its gap, then opens a new one. Moving A to 2 in A0
        // B1 C2 parks A, shifts the others to B0 C1, and writes A at 2.
        park_row(db_, list, id);
        shift_positions(db_, list, column->position + 1, -1);
        // The size still counts the parked column, so one is taken off: three columns give 2 as
        // the last slot.
        std::int64_t at = clamp_position(*position, list_size(db_, list) - 1);
        shift_positions(db_, list, at, +1);
        column->position = at;
    }
    column->updated_at = now_iso();
    ++column->revision;
    db_.prepare(
           "UPDATE task_columns SET name = ?, position = ?, updated_at = ?, revision = revision + 1 "
           "WHERE id = ? AND user_id = ?")
        .bind_all(column->name, column->position, column->updated_at, id, user_id_)
        .run();
    transaction.commit();
    return column;
}

ColumnRemoval ColumnRepository::remove(const std::string& id, const ExpectedRevision& expected) {
    Transaction transaction(db_, user_id_);
    auto column = find(id);
    if (!column) return ColumnRemoval::not_found;
    require_revision(expected, *column, "column");
    // Tasks are counted after the revision check, so a stale request is refused as stale even when
    // the column still holds tasks.
    if (list_size(db_, {"tasks", "user_id = ? AND column_id = ?", {user_id_, id}}) > 0)
        return ColumnRemoval::not_empty;
    TrashRepository(db_, user_id_).keep(TrashKind::column, id, column->name);
    db_.prepare("DELETE FROM task_columns WHERE id = ? AND user_id = ?").bind_all(id, user_id_).run();
    // Closes the gap using the position read before the delete: removing 1 from 0, 1, 2 brings the
    // last column down to 1.
    shift_positions(db_, columns_of(user_id_), column->position + 1, -1);
    transaction.commit();
    return ColumnRemoval::removed;
}

std::vector<ColumnRecord> ColumnRepository::create_defaults() {
    // The user's writers queue on the transaction, so the second window finds the first one's columns.
    Transaction transaction(db_, user_id_);
    if (list_size(db_, columns_of(user_id_)) == 0) {
        // Each create opens its own transaction inside this one and appends at the end, so the
        // names take positions 0, 1 and 2 in their listed order.
        for (const auto& name : kDefaultColumnNames) create(name, std::nullopt);
    }
    // Read before the commit, so the answer shows the columns this transaction made or found.
    auto columns = list();
    transaction.commit();
    return columns;
}

}  // namespace wexly

// Tasks twice: as JSON with every field and the board's columns by id and name (what an import reads
// back), and as a table for spreadsheets with the column's name on each row. Both are written straight
// into text, row by row: a board of many thousand tasks costs no tree of objects.
#include "http/json_writer.hpp"
#include "store/column_repository.hpp"
#include "store/task_repository.hpp"
#include "transfer/csv.hpp"
#include "transfer/export_format.hpp"
#include "transfer/export_sections.hpp"

#include <array>
#include <map>

namespace wexly {
namespace {

constexpr std::array<std::string_view, 12> kTableColumns = {
    "id",       "title",    "description", "status",   "priority",   "category",
    "due_date", "progress", "column",      "position", "created_at", "updated_at"};

void add_row(std::string& table, const std::array<std::string_view, kTableColumns.size()>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) table += ',';
        table += csv_field(cells[i]);
    }
    table += "\r\n";
}

}  // namespace

nlohmann::json export_tasks(Connection& db, const std::string& user_id, ZipWriter& zip) {
    std::map<std::string, std::string, std::less<>> column_names;
    std::string board;
    JsonWriter out(board);
    out.begin_object().key("columns").begin_array();
    auto columns = ColumnRepository(db, user_id).list();
    for (const auto& column : columns) {
        column_names[column.id] = column.name;
        out.begin_object().key("id").value(column.id).key("name").value(column.name);
        out.key("position").value(column.position).end_object();
    }
    out.end_array().key("tasks").begin_array();
    std::string table;
    add_row(table, kTableColumns);
    auto count = TaskRepository(db, user_id).visit({}, [&](const TaskView& task) {
        write_json(out, task);
        auto column = column_names.find(task.column_id);
        auto progress = task.progress ? std::to_string(*task.progress) : std::string();
        auto position = std::to_string(task.position);
        add_row(table, {task.id, task.title, task.description, task.status, task.priority,
                        task.category.value_or(""), task.due_date.value_or(""), progress,
                        column == column_names.end() ? std::string_view() : column->second, position,
                        task.created_at, task.updated_at});
    });
    out.end_array().end_object();
    board += "\n";
    zip.add(std::string(export_format::kTasks), std::move(board));
    zip.add(std::string(export_format::kTasksTable), std::move(table));
    return {{"tasks", count}, {"columns", columns.size()}};
}

}  // namespace wexly

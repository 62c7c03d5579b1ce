// Other programs word statuses their own way ("To do", "Done"); the common words are taken for ours,
// and anything else is named in the summary rather than guessed.
#include "transfer/task_csv_reader.hpp"

#include "errors.hpp"
#include "http/http_message.hpp"
#include "plain_text.hpp"
#include "transfer/csv.hpp"

#include <map>

namespace wexly {
namespace {

// The columns this reader understands. Several header words can lead to one value, so rows are
// read by field and never by the header's wording.
enum class Field { title, description, status, priority, due, column, category, progress };

// Strips blanks at both ends and lowers the case before the lookup, so " Due Date " finds `due`.
// Nothing comes back for an unknown word, which leaves that column out.
std::optional<Field> field_named(const std::string& header) {
    static const std::map<std::string, Field> kNames = {
        {"title", Field::title},       {"name", Field::title},    {"description", Field::description},
        {"notes", Field::description}, {"status", Field::status}, {"priority", Field::priority},
        {"due", Field::due},           {"deadline", Field::due},  {"due_date", Field::due},
        {"due date", Field::due},      {"column", Field::column}, {"category", Field::category},
        {"progress", Field::progress}};
    auto start = header.find_first_not_of(' ');
    auto end = header.find_last_not_of(' ');
    // A header of nothing but blanks stops here, since `substr` throws when it is given `npos` as
    // its start.
    if (start == std::string::npos) return std::nullopt;
    auto found = kNames.find(ascii_lower(header.substr(start, end - start + 1)));
    if (found == kNames.end()) return std::nullopt;
    return found->second;
}

// Our word for a status, or the text as it is (which the task's checks then refuse, naming it).
std::string status_word(const std::string& text) {
    // Keys must be lower case, because the text is lowered before the lookup. The empty key gives
    // "pending" to rows with no status. Words that are already ours, such as "completed", are not
    // listed and pass through lowered, as does an unknown "Blocked", which becomes "blocked".
    static const std::map<std::string, std::string> kWords = {{"", "pending"},
                                                              {"to do", "pending"},
                                                              {"todo", "pending"},
                                                              {"open", "pending"},
                                                              {"not started", "pending"},
                                                              {"in progress", "in_progress"},
                                                              {"in-progress", "in_progress"},
                                                              {"doing", "in_progress"},
                                                              {"started", "in_progress"},
                                                              {"done", "completed"},
                                                              {"complete", "completed"},
                                                              {"closed", "completed"}};
    auto lower = ascii_lower(text);
    auto found = kWords.find(lower);
    return found != kWords.end() ? found->second : lower;
}

// Takes blanks and tabs off both ends; line breaks stay, and text of only blanks and tabs becomes
// empty, so `value` treats it like a missing field.
std::string trimmed(const std::string& text) {
    auto start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

}  // namespace

void import_task_csv(std::string_view bytes, ImportTarget& target) {
    auto text = plain_text(bytes);
    if (!text) throw invalid("The CSV file is not UTF-8 text");
    CsvReader reader(*text);
    auto header = reader.next();
    if (!header) throw invalid("The CSV file is empty");
    if (!header->error.empty()) throw invalid("The header row cannot be read: " + header->error);
    std::map<Field, std::size_t> column_of;
    // `emplace` keeps the first column for a field: with the headers "title,name" both mean the
    // title, and the one at index 0 is used.
    for (std::size_t i = 0; i < header->fields.size(); ++i)
        if (auto field = field_named(header->fields[i])) column_of.emplace(*field, i);
    if (!column_of.count(Field::title)) throw invalid("The CSV file has no \"title\" column");

    while (auto row = reader.next()) {
        std::string source = "line " + std::to_string(row->line);
        if (!row->error.empty()) {
            target.summary().skip(source, row->error);
            continue;
        }
        // With more fields than headers there is no telling which value belongs where, so the row
        // is skipped. Shorter rows are accepted: under four headers, a row of three reads its
        // fourth field as empty.
        if (row->fields.size() > header->fields.size()) {
            target.summary().skip(source, std::to_string(row->fields.size()) +
                                              " fields where the header has " +
                                              std::to_string(header->fields.size()));
            continue;
        }
        // A column the file lacks and a field the row is too short for both give empty text, so
        // the code below has only one case to test.
        auto value = [&](Field field) {
            auto column = column_of.find(field);
            if (column == column_of.end() || column->second >= row->fields.size()) return std::string();
            return trimmed(row->fields[column->second]);
        };
        NewTask task;
        task.title = value(Field::title);
        task.description = value(Field::description);
        task.status = status_word(value(Field::status));
        auto priority = ascii_lower(value(Field::priority));
        // An empty priority, due date or category is not assigned, so the field keeps what a new
        // `NewTask` holds.
        if (!priority.empty()) task.priority = priority;
        if (auto due = value(Field::due); !due.empty()) task.due_date = due;
        if (auto category = value(Field::category); !category.empty()) task.category = category;
        std::optional<std::int64_t> progress;
        if (auto percent = value(Field::progress); !percent.empty()) {
            // Digits only and at most three of them, so `stoll` can neither throw nor overflow.
            // "50%", "-5" and "7.5" skip the row, while an empty field leaves progress unset.
            if (percent.size() > 3 || percent.find_first_not_of("0123456789") != std::string::npos) {
                target.summary().skip(source,
                                      "Progress '" + percent + "' is not a whole number from 0 to 100");
                continue;
            }
            progress = std::stoll(percent);
        }
        // Looked up after the checks that can skip the row, so a row skipped above never asks the
        // target for a column.
        auto column = value(Field::column);
        task.column_id = column.empty() ? target.first_column() : target.column(column);
        target.task(source, task, progress);
    }
}

}  // namespace wexly

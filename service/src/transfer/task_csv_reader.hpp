// Reading tasks from a CSV file with a header row, as spreadsheets and task programs write them:
// `title`, `description`, `status`, `priority`, `due` (or `deadline`, `due_date`), `column`, `category`,
// `progress`, in any order; other columns are left out.
#pragma once

#include "transfer/import_target.hpp"

#include <string_view>

namespace wexly {

// Refuses with 422 when the file is not UTF-8 text or its header names no title. Rows that cannot be
// read are skipped as "line N" with the reason.
void import_task_csv(std::string_view bytes, ImportTarget& target);

}  // namespace wexly

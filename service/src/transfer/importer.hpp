// POST /api/import's work: tells the kinds of file apart and brings in what they hold, all or nothing.
#pragma once

#include "store/database.hpp"
#include "transfer/import_summary.hpp"

#include <string>
#include <string_view>

namespace wexly {

// Reads `body`, sent as `content_type` (a zip archive, a Wexly export or a folder of Markdown files, or a
// CSV file of tasks), and makes its records for the user in one transaction: a refusal (415, 413, 422)
// leaves the workspace as it was.
ImportSummary import_file(Connection& db, const std::string& user_id, const std::string& content_type,
                          std::string_view body);

}  // namespace wexly

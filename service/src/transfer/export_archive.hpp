// The whole of one user's workspace as one zip archive.
#pragma once

#include "store/database.hpp"

#include <filesystem>
#include <string>

namespace wexly {

// Writes the archive to `path`; integrations are named only, never with their keys.
void write_export(Connection& db, const std::string& user_id, const std::filesystem::path& path);

// "wexly-export-YYYY-MM-DD.zip" for today (UTC).
std::string export_file_name();

}  // namespace wexly

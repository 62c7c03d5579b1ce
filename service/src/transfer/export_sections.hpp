// The parts of an export, each written by its own file; export_archive.cpp puts them together.
#pragma once

#include "store/database.hpp"
#include "transfer/zip_writer.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace wexly {

// Each adds its files to the archive and answers how many records it wrote, by kind.
nlohmann::json export_notes(Connection& db, const std::string& user_id, ZipWriter& zip);
nlohmann::json export_tasks(Connection& db, const std::string& user_id, ZipWriter& zip);
nlohmann::json export_documents(Connection& db, const std::string& user_id, ZipWriter& zip);

// JSON as written into an export: indented for people who open the files.
std::string export_json(const nlohmann::json& value);

}  // namespace wexly

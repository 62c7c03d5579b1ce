// Reading back an archive that GET /api/export wrote: notes in their collections, the board's columns
// and tasks, documents with their fields, conversations with their messages.
#pragma once

#include "transfer/import_target.hpp"
#include "transfer/zip_reader.hpp"

namespace wexly {

// Whether the archive carries the export's manifest.
bool is_wexly_export(ZipReader& zip);

void import_wexly_export(ZipReader& zip, ImportTarget& target);

}  // namespace wexly

// GET /api/export's answer: the archive is packed into a temporary file, which is then sent in chunks at
// the reader's pace, so the service never holds the packed archive in memory.
#pragma once

#include "http/event_stream.hpp"
#include "store/database.hpp"

#include <memory>
#include <string>

namespace wexly {

// Writes the user's export and answers the stream that sends it. The file is gone from its folder
// before the first byte is sent; its space is freed when the stream ends, whichever way it ends.
std::shared_ptr<EventStreamSource> export_download(Database& db, const std::string& user_id);

}  // namespace wexly

// Case-blind comparison of UTF-8 text for every script, not only ASCII: the searches fold both sides.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace wexly {

// Each character replaced by its one-to-one case fold ("Über" and "ÜBER" give "über"); bytes
// that are not well-formed UTF-8 pass through unchanged.
std::string fold_case(std::string_view utf8);

// Makes `fold_case(text)` callable from SQL on this connection; answers SQLite's result code.
int register_fold_case(sqlite3* db);

}  // namespace wexly

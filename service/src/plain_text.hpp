// Files people hand the service as text: what counts as readable text, and the one form it is kept in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wexly {

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values past U+10FFFF.
bool is_utf8(std::string_view bytes);

// The text of a file as stored: without a leading byte-order mark and with CRLF and lone CR line ends
// as LF. Nothing when the bytes are not UTF-8 text (a NUL byte marks a binary file).
std::optional<std::string> plain_text(std::string_view bytes);

}  // namespace wexly

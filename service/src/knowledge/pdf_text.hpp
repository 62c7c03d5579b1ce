// The text of a PDF file, read out with Poppler.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wexly {

// The pages' text in order, a blank line between pages. Refuses with 422 and the reason when the file is
// no readable PDF, is locked with a password, holds no text (scanned pages) or more than `max_characters`.
std::string pdf_text(std::string_view bytes, std::size_t max_characters);

}  // namespace wexly

// The knowledge document a file becomes: its kind by its extension, its title by its name, its text as
// it is (or read out of a PDF), and the size label the library shows.
#pragma once

#include "store/document_repository.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace wexly {

inline constexpr std::size_t kMaxUploadBytes = 20 * 1024 * 1024;

// Refuses with 422 and the reason when the file's kind is unknown or its text cannot be read.
NewDocument uploaded_document(const std::string& file_name, std::string_view bytes);

// "{n} KB": the text's length as a browser counts it, in units of 1024 and rounded, halves up.
std::string size_label(std::string_view content);

}  // namespace wexly

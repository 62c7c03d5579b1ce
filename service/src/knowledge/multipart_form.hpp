// Reading a multipart/form-data body, as a browser sends a form with files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wexly {

struct FormPart {
    std::string name;                     // the form field
    std::optional<std::string> filename;  // set for a file
    std::string content_type;             // as the sender declared it; may be empty
    std::string_view data;                // into the body
};

// The body's parts. Refuses with 415 when `content_type` is not multipart/form-data with a boundary, and
// with 422 naming the fault when the body does not follow it.
std::vector<FormPart> read_multipart_form(const std::string& content_type, std::string_view body);

}  // namespace wexly

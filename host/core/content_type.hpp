// Content types of served files, chosen by the file name's extension.
#pragma once

#include <string_view>

namespace wexly {

std::string_view content_type_for(std::string_view path);

}  // namespace wexly

// Archives made on Windows use backslashes, and hostile ones use any form of path that could climb
// out of a folder; all of them are read the same strict way.
#include "transfer/entry_path.hpp"

#include "plain_text.hpp"

#include <cctype>

namespace wexly {

std::optional<EntryPath> entry_path(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos || !is_utf8(name)) return std::nullopt;
    if (name.front() == '/' || name.front() == '\\') return std::nullopt;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::nullopt;
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        auto segment = name.substr(start, end - start);
        if (segment == "..") return std::nullopt;
        if (!segment.empty() && segment != ".") segments.emplace_back(segment);
        start = end + 1;
    }
    if (segments.empty()) return std::nullopt;
    EntryPath path;
    bool is_folder = name.back() == '/' || name.back() == '\\';
    if (!is_folder) {
        path.file = std::move(segments.back());
        segments.pop_back();
    }
    path.folders = std::move(segments);
    return path;
}

}  // namespace wexly

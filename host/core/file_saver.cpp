// The checks on a suggested file name: one plain name, never a path or a control character.
#include "core/file_saver.hpp"

#include <algorithm>

namespace wexly {

std::optional<std::string> save_name_problem(const std::string& name) {
    if (name.empty()) return std::string("is empty");
    if (name.size() > kMaxSaveNameBytes) return "longer than " + std::to_string(kMaxSaveNameBytes) + " bytes";
    if (name.find_first_of("/\\") != std::string::npos) return std::string("holds a path separator");
    if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
        return std::string("holds a control character");
    if (name == "." || name == "..") return std::string("is not a file name");
    return std::nullopt;
}

}  // namespace wexly

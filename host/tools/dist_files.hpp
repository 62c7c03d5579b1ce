// The files of the built client that the executable carries, as "/path" keys in sorted order.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace wexly {

// The build keeps .br and .gz copies beside the files for the service; the executable's table
// compresses the originals itself.
inline bool is_precompressed_copy(const std::filesystem::path& file) {
    const auto suffix = file.extension();
    if (suffix != ".br" && suffix != ".gz") return false;
    auto original = file;
    return std::filesystem::is_regular_file(original.replace_extension());
}

inline std::vector<std::string> dist_keys(const std::filesystem::path& dist) {
    std::vector<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dist)) {
        if (!entry.is_regular_file() || is_precompressed_copy(entry.path())) continue;
        keys.push_back(std::filesystem::path("/")
                           .concat(std::filesystem::relative(entry.path(), dist).generic_string())
                           .generic_string());
    }
    std::ranges::sort(keys);
    return keys;
}

}  // namespace wexly

// The path of a file inside an archive, as folders and a file name that stay inside the archive.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wexly {

struct EntryPath {
    std::vector<std::string> folders;
    std::string file;  // empty for a folder entry
};

// Nothing for a name that points outside the archive or is not a plain relative path: "..",
// an absolute path, a drive letter, a NUL byte, bytes that are not UTF-8. Backslashes count as separators,
// and "." and empty segments are dropped.
std::optional<EntryPath> entry_path(std::string_view name);

// Why an entry without an entry_path() is skipped.
inline constexpr const char* kUnsafePath = "The name is not a safe path inside the archive";

}  // namespace wexly

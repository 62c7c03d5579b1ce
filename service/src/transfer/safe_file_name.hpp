// Names for the files of an export that every common file system accepts, and numbering for the
// names that would clash in one folder.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace wexly {

// `name` with what some file system refuses replaced or removed: separators and characters Windows
// forbids, control characters, leading dots (hidden files), trailing dots and blanks, reserved device
// names; cut to a length every system takes. `fallback` when nothing is left.
std::string safe_file_name(std::string_view name, std::string_view fallback = "Untitled");

// The names given out in one folder. Names that differ only in case clash too, since many file systems
// do not tell them apart.
class FolderNames {
public:
    // "stem.extension", or "stem (2).extension" and so on when that is taken. `stem` must be safe already.
    std::string claim(const std::string& stem, std::string_view extension);

private:
    std::unordered_set<std::string> taken_;
};

}  // namespace wexly

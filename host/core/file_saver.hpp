// Saving a file where the person chooses: the seam to the system's save dialog, and the checks on
// what the page may suggest as the file's name.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace wexly {

// A name is one file name for the dialog to suggest; a path would let the page pick the folder.
inline constexpr std::size_t kMaxSaveNameBytes = 255;
// The bridge caps whole messages at 4 MiB; a document's text fits well inside.
inline constexpr std::size_t kMaxSaveBytes = 3 * 1024 * 1024;

class FileSaver {
public:
    // Exactly one of: written (`saved`), cancelled by the person (neither), or failed (`error`).
    struct Outcome {
        bool saved = false;
        std::optional<std::string> error;
    };
    using Done = std::function<void(Outcome)>;

    virtual ~FileSaver() = default;
    // Shows the save dialog with `suggested_name` filled in and writes `content` only to the file
    // the person chose. `done` runs once, after the dialog closed.
    virtual void save(const std::string& suggested_name, const std::string& content, Done done) = 0;
};

// Why a suggested name is refused, or nothing when it is one plain file name.
std::optional<std::string> save_name_problem(const std::string& name);

}  // namespace wexly

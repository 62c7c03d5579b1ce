// Saving data the page holds as an object address (a blob: address of the app's origin) to a file the
// person chooses: the seam to the engine's downloads and the save dialog, and the check on the address.
// Unlike `save_file`, the data never passes through a bridge message, so its size is not capped there.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/file_saver.hpp"

namespace wexly {

// "blob:wexly://localhost/" and an engine's identifier (a UUID; some leeway for other engines' forms).
inline constexpr std::size_t kMaxBlobIdLength = 64;

class FileDownloader {
public:
    using Done = FileSaver::Done;

    virtual ~FileDownloader() = default;
    // Shows the save dialog with `suggested_name` filled in and writes the data at `url` only to the
    // file the person chose. `done` runs once: saved, cancelled (neither) or failed.
    virtual void download(const std::string& url, const std::string& suggested_name, Done done) = 0;
};

// Why the address may not be downloaded, or nothing when it is an object address of the app's own origin.
std::optional<std::string> download_url_problem(std::string_view url);

}  // namespace wexly

// An open file outlives its name on every system the service runs on, so removing the name at once means
// no export is ever left behind in the temporary folder, even if the service stops mid-stream.
#include "transfer/export_download.hpp"

#include "ids.hpp"
#include "transfer/export_archive.hpp"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace wexly {
namespace {

constexpr std::size_t kChunkBytes = 256 * 1024;

// Removes the file when it goes out of scope.
class TemporaryPath {
public:
    TemporaryPath() : path_(std::filesystem::temp_directory_path() / ("wexly-export-" + new_id() + ".zip")) {}
    ~TemporaryPath() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TemporaryPath(const TemporaryPath&) = delete;
    TemporaryPath& operator=(const TemporaryPath&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

std::shared_ptr<EventStreamSource> export_download(Database& db, const std::string& user_id) {
    std::shared_ptr<std::FILE> file;
    {
        TemporaryPath temporary;
        {
            auto lease = db.acquire();
            write_export(*lease, user_id, temporary.path());
        }
        file.reset(std::fopen(temporary.path().c_str(), "rb"), [](std::FILE* f) { std::fclose(f); });
        if (!file)
            throw std::runtime_error("The export cannot be read back from " + temporary.path().string());
    }
    auto source = std::make_shared<EventStreamSource>();
    source->produce = [file](EventChannel& channel) {
        std::string chunk(kChunkBytes, '\0');
        while (true) {
            auto n = std::fread(chunk.data(), 1, chunk.size(), file.get());
            if (n == 0) return;
            if (!channel.push({chunk.substr(0, n), false})) return;  // the reader left
        }
    };
    return source;
}

}  // namespace wexly

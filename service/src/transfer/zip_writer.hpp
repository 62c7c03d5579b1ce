// Writing a zip archive to a file through libzip. libzip packs every file when the archive is closed, so
// the texts added are kept until then; the packed archive goes to the file, never to memory.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>

struct zip;

namespace wexly {

class ZipWriter {
public:
    // Creates `path`, or empties it.
    explicit ZipWriter(const std::filesystem::path& path);
    // An archive that was not closed is discarded.
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // `name` is a path inside the archive in UTF-8, with "/" between folders; it must not be taken.
    void add(const std::string& name, std::string content);
    // Packs everything and writes the archive.
    void close();

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, Closer> archive_;
    std::deque<std::string> contents_;  // a deque, so that adding never moves what libzip points into
};

}  // namespace wexly

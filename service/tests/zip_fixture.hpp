// Small zip archives made in a test, and the files of one read back, through the service's own libzip
// wrappers.
#pragma once

#include "test_server.hpp"
#include "transfer/zip_reader.hpp"
#include "transfer/zip_writer.hpp"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace wexly::testing {

// An archive holding `files` (path inside the archive, bytes) in that order.
inline std::string zip_of(const std::vector<std::pair<std::string, std::string>>& files) {
    TempDir dir;
    auto path = dir.path() / "fixture.zip";
    ZipWriter writer(path);
    for (const auto& [name, bytes] : files) writer.add(name, bytes);
    writer.close();
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every file of an archive by its path.
inline std::map<std::string, std::string> files_of(const std::string& archive) {
    ZipReader reader(archive);
    std::map<std::string, std::string> files;
    for (const auto& entry : reader.entries()) files[entry.name] = reader.read(entry);
    return files;
}

}  // namespace wexly::testing

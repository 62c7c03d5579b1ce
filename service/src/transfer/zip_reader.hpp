// Reading a zip archive that arrived from outside, through libzip, under the limits on what it may expand
// to: the sizes the archive declares are checked before anything is inflated, and the bytes actually
// inflated are counted, since declared sizes can lie.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace wexly {

struct ZipEntry {
    std::uint64_t index = 0;
    std::string name;        // as stored, UTF-8 (names in the old DOS code page are converted)
    std::uint64_t size = 0;  // as declared
};

// One entry cannot be read (encrypted, packed in a way libzip does not know) while the archive is sound:
// the entry is skipped with this reason.
class UnreadableEntry : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZipReader {
public:
    // Refuses with 422 and libzip's reason when the bytes are no zip archive or a broken one, and with
    // 413 when it declares more files or bytes than the limits allow. `archive` must outlive the reader.
    explicit ZipReader(std::string_view archive);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const std::vector<ZipEntry>& entries() const { return entries_; }
    const ZipEntry* find(std::string_view name) const;

    // The entry's bytes. Refuses with 413 once the archive has inflated past its budget, and with 422
    // when the entry is damaged; throws UnreadableEntry for an entry that is only unreadable.
    std::string read(const ZipEntry& entry);

private:
    struct Closer {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, Closer> archive_;
    std::vector<ZipEntry> entries_;
    std::unordered_map<std::string, std::size_t> by_name_;  // the first entry of each name
    std::uint64_t budget_ = 0;
    std::uint64_t inflated_ = 0;
};

}  // namespace wexly

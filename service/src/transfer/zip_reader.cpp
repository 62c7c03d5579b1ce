// Failures keep libzip's own words, so that "broken archive" always says what is broken.
#include "transfer/zip_reader.hpp"

#include "errors.hpp"
#include "transfer/import_limits.hpp"

#include <zip.h>

#include <array>

namespace wexly {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

ApiError broken(const std::string& reason) { return invalid("The archive cannot be read: " + reason); }

ApiError too_large(std::uint64_t budget) {
    return {413, "The archive expands to more than " + std::to_string(budget / kMiB) +
                     " MiB, more than an import may take"};
}

// Encryption and unknown packing concern a single entry, so `read` throws `UnreadableEntry` for
// them; any other code from opening an entry counts against the archive.
bool only_this_entry(int code) {
    return code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP ||
           code == ZIP_ER_COMPNOTSUPP;
}

}  // namespace

void ZipReader::Closer::operator()(zip* archive) const { zip_discard(archive); }

ZipReader::ZipReader(std::string_view archive) : budget_(expansion_budget(archive.size())) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the bytes. It reads them in place, hence the rule that
    // `archive` must outlive the reader.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!source) {
        std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw broken(reason);
    }
    archive_.reset(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive_) {
        // A failed open leaves the source with us, while a successful one hands it to the archive.
        // The reason is copied before `zip_error_fini`, which frees the error's text.
        zip_source_free(source);
        std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw broken(reason);
    }
    zip_error_fini(&error);

    zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
    if (count < 0) throw broken("no list of files");
    if (static_cast<std::uint64_t>(count) > kMaxArchiveEntries)
        throw ApiError(413, "The archive holds more than " + std::to_string(kMaxArchiveEntries) + " files");
    std::uint64_t declared = 0;
    entries_.reserve(static_cast<std::size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive_.get(), index, ZIP_FL_ENC_GUESS, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME))
            throw broken(zip_strerror(archive_.get()));
        // An entry without a stated size counts as 0, and `read` then refuses it as soon as it
        // yields a byte.
        std::uint64_t size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        declared += size;
        // `size` is tested on its own because the sum could wrap: with a budget of 100 and 50
        // declared so far, a size of 2^64 - 10 brings the sum to 40, which alone would pass.
        if (size > budget_ || declared > budget_) throw too_large(budget_);
        entries_.push_back({index, stat.name, size});
        by_name_.emplace(entries_.back().name, entries_.size() - 1);
    }
}

ZipReader::~ZipReader() = default;

const ZipEntry* ZipReader::find(std::string_view name) const {
    auto found = by_name_.find(std::string(name));
    return found == by_name_.end() ? nullptr : &entries_[found->second];
}

std::string ZipReader::read(const ZipEntry& entry) {
    struct FileCloser {
        void operator()(zip_file_t* file) const { zip_fclose(file); }
    };
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_.get(), entry.index, 0));
    if (!file) {
        zip_error_t* error = zip_get_error(archive_.get());
        std::string reason = zip_error_strerror(error);
        if (only_this_entry(zip_error_code_zip(error))) throw UnreadableEntry(reason);
        throw broken(reason);
    }
    std::string bytes;
    // The declared size is only a hint, so at most 16 MiB is set aside up front; larger entries
    // grow as their bytes arrive.
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, 16 * kMiB)));
    std::array<char, 64 * 1024> chunk;
    while (true) {
        zip_int64_t n = zip_fread(file.get(), chunk.data(), chunk.size());
        if (n < 0) throw broken(zip_error_strerror(zip_file_get_error(file.get())));
        if (n == 0) break;
        auto got = static_cast<std::uint64_t>(n);
        // Counts over the reader's whole life, so an entry read twice is charged twice. Both
        // limits are tested before the chunk is appended, so `bytes` never grows past the declared
        // size.
        inflated_ += got;
        if (inflated_ > budget_) throw too_large(budget_);
        if (bytes.size() + got > entry.size) throw broken("a file holds more than its declared size");
        bytes.append(chunk.data(), static_cast<std::size_t>(n));
    }
    return bytes;
}

}  // namespace wexly

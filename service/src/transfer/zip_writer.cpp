// Names are marked UTF-8, so that unpackers on every system show titles in any script as they are.
#include "transfer/zip_writer.hpp"

#include <zip.h>

#include <stdexcept>

namespace wexly {

void ZipWriter::Closer::operator()(zip* archive) const { zip_discard(archive); }

ZipWriter::ZipWriter(const std::filesystem::path& path) {
    int code = 0;
    // On failure there is no archive to ask for the reason, only a code, so the text is built from
    // a temporary error below.
    archive_.reset(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive_) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error("Cannot create the archive: " + reason);
    }
}

ZipWriter::~ZipWriter() = default;

void ZipWriter::add(const std::string& name, std::string content) {
    // Stored before libzip sees it, because the source only points at these bytes and they are
    // read in `close`.
    const auto& kept = contents_.emplace_back(std::move(content));
    zip_source_t* source = zip_source_buffer(archive_.get(), kept.data(), kept.size(), 0);
    if (!source)
        throw std::runtime_error(std::string("Cannot add to the archive: ") + zip_strerror(archive_.get()));
    if (zip_file_add(archive_.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
        // The archive owns the source only once the add succeeds; until then it is ours to free.
        zip_source_free(source);
        throw std::runtime_error("Cannot add " + name + " to the archive: " + zip_strerror(archive_.get()));
    }
}

void ZipWriter::close() {
    if (zip_close(archive_.get()) != 0)
        throw std::runtime_error(std::string("Cannot write the archive: ") + zip_strerror(archive_.get()));
    // A successful `zip_close` has already freed the archive, so the pointer is let go without
    // `zip_discard`. After a failure it stays owned, and the destructor discards it.
    archive_.release();
    contents_.clear();
}

}  // namespace wexly

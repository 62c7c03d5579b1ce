// Any bytes as each kind of file the service takes in: an archive (opened and every entry inflated under
// the limits), a CSV file, a Markdown note, an archive path, a form upload, and the document an uploaded
// file becomes (a PDF read by Poppler included). Each may refuse with an ApiError; nothing else may
// happen (no other exception, crash or undefined behaviour).
#include "errors.hpp"
#include "knowledge/multipart_form.hpp"
#include "knowledge/uploaded_document.hpp"
#include "transfer/csv.hpp"
#include "transfer/entry_path.hpp"
#include "transfer/note_file.hpp"
#include "transfer/safe_file_name.hpp"
#include "transfer/zip_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wexly;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        ZipReader zip(bytes);
        for (const auto& entry : zip.entries()) {
            try {
                zip.read(entry);
            } catch (const UnreadableEntry&) {
            }
            entry_path(entry.name);
        }
    } catch (const ApiError&) {
    }
    CsvReader csv(bytes);
    while (csv.next()) {
    }
    read_markdown_note(bytes, "stem");
    entry_path(bytes);
    safe_file_name(bytes);
    try {
        read_multipart_form("multipart/form-data; boundary=b", bytes);
    } catch (const ApiError&) {
    }
    for (const char* name : {"file.pdf", "file.md"}) {
        try {
            uploaded_document(name, bytes);
        } catch (const ApiError&) {
        }
    }
    return 0;
}

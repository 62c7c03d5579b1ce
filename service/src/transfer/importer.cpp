// Browsers name the same file differently (Windows sends a zip as application/x-zip-compressed), so
// the few names each kind goes by are all taken.
#include "transfer/importer.hpp"

#include "errors.hpp"
#include "http/http_message.hpp"
#include "transfer/markdown_folder_reader.hpp"
#include "transfer/task_csv_reader.hpp"
#include "transfer/wexly_export_reader.hpp"
#include "transfer/zip_reader.hpp"

#include <optional>
#include <set>

namespace wexly {
namespace {

enum class FileKind { zip, csv };

FileKind kind_of(const std::string& content_type) {
    auto type = ascii_lower(content_type.substr(0, content_type.find(';')));
    type.erase(0, type.find_first_not_of(" \t"));
    type.erase(type.find_last_not_of(" \t") + 1);
    static const std::set<std::string> kZip = {"application/zip", "application/x-zip-compressed"};
    static const std::set<std::string> kCsv = {"text/csv", "application/csv"};
    if (kZip.count(type)) return FileKind::zip;
    if (kCsv.count(type)) return FileKind::csv;
    throw ApiError(415, "Import takes a zip or a CSV file");
}

}  // namespace

ImportSummary import_file(Connection& db, const std::string& user_id, const std::string& content_type,
                          std::string_view body) {
    auto kind = kind_of(content_type);
    if (body.empty()) throw invalid("The file is empty");
    // The archive is opened, and refused if it must be, before the user's writers are made to wait.
    std::optional<ZipReader> zip;
    if (kind == FileKind::zip) zip.emplace(body);
    Transaction transaction(db, user_id);
    ImportTarget target(db, user_id);
    if (!zip) {
        import_task_csv(body, target);
    } else if (is_wexly_export(*zip)) {
        import_wexly_export(*zip, target);
    } else {
        import_markdown_folder(*zip, target);
    }
    transaction.commit();
    return std::move(target.summary());
}

}  // namespace wexly

// Each knowledge document as a file of its kind, with its fields in a JSON file beside it: front matter
// would change what a plain text or code file says.
#include "store/document_repository.hpp"
#include "transfer/export_format.hpp"
#include "transfer/export_sections.hpp"
#include "transfer/safe_file_name.hpp"

namespace wexly {
namespace {

// A PDF's text was read out when it came in; it leaves as the text it is now.
std::string_view extension_of(const std::string& type) { return type == "markdown" ? ".md" : ".txt"; }

}  // namespace

nlohmann::json export_documents(Connection& db, const std::string& user_id, ZipWriter& zip) {
    FolderNames names;
    auto documents = DocumentRepository(db, user_id).list({});
    for (auto& document : documents) {
        auto file = names.claim(safe_file_name(document.title), extension_of(document.type));
        auto fields = to_json(document);
        fields.erase("id");
        fields.erase("content");
        fields.erase("revision");
        std::string path = std::string(export_format::kDocuments) + file;
        zip.add(path, std::move(document.content));
        zip.add(path + std::string(export_format::kDocumentFields), export_json(fields));
    }
    return {{"documents", documents.size()}};
}

}  // namespace wexly

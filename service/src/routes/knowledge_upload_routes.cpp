// Files into the knowledge base: one file per request, sent as a browser sends a form.
#include "errors.hpp"
#include "knowledge/multipart_form.hpp"
#include "knowledge/uploaded_document.hpp"
#include "routes/routes.hpp"
#include "store/document_repository.hpp"

namespace wexly {

void register_knowledge_upload_routes(Router& router, Services& services) {
    // The form's own framing adds a little to the file, hence the few kilobytes over its limit.
    constexpr std::size_t kMaxFormBytes = kMaxUploadBytes + 64 * 1024;
    router.upload(
        "/api/knowledge/upload",
        [&services](RequestContext& ctx) {
            auto parts = read_multipart_form(ctx.request.header("Content-Type"), ctx.request.body);
            const FormPart* file = nullptr;
            for (const auto& part : parts)
                if (part.name == "file" && part.filename) file = &part;
            if (!file) throw invalid("The form has no file in its \"file\" field");
            if (file->data.size() > kMaxUploadBytes)
                throw ApiError(413, "The file is larger than 20 MiB, the most a document may come from");
            auto document = uploaded_document(*file->filename, file->data);
            auto lease = services.db.acquire();
            ctx.reply_record(201, to_json(DocumentRepository(*lease, ctx.user_id()).create(document)));
        },
        kMaxFormBytes);
}

}  // namespace wexly

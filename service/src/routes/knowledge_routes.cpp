// Knowledge base documents. Reading one document counts a view; the listing does not.
#include "errors.hpp"
#include "http/json_writer.hpp"
#include "routes/routes.hpp"
#include "store/document_repository.hpp"

namespace wexly {
namespace {

// Stores and serves knowledge base documents, with two listings that take the same filters: one
// with full records, one with summaries written straight to text. Creating and updating validate
// the whole body, including the type, before a connection is leased. Updates and deletions hand
// the client's expected revision to the repository along with the change.
const std::string kDocumentPath = std::string("/api/knowledge/documents/") + kIdSegment;

// Returns its argument so that the check can sit inside an initializer; create and update thus
// accept the same five types.
std::string document_type(const std::string& type) {
    require_one_of("type", type, {"markdown", "text", "code", "pdf", "url"});
    return type;
}

// A missing skip counts as 0, while a missing limit is passed on as empty. Both listings use this,
// so the same parameters mean the same in either.
DocumentQuery listing_query(RequestContext& ctx) {
    return {ctx.query("search"), ctx.query("doc_type"), ctx.query_count("skip").value_or(0),
            ctx.query_count("limit")};
}

// Calls must alternate key and value, in the order the fields should appear. Category and author
// are left out when unset, but tags is written even when there are none, as [].
void write_summary(JsonWriter& out, const DocumentSummary& d) {
    out.begin_object().key("id").value(d.id).key("title").value(d.title).key("type").value(d.type);
    if (d.category) out.key("category").value(*d.category);
    if (d.author) out.key("author").value(*d.author);
    out.key("tags").begin_array();
    for (auto& tag : d.tags) out.value(tag);
    out.end_array()
        .key("views")
        .value(d.views)
        .key("created_at")
        .value(d.created_at)
        .key("updated_at")
        .value(d.updated_at)
        .key("content_length")
        .value(d.content_length)
        .key("revision")
        .value(d.revision)
        .end_object();
}

}  // namespace

void register_knowledge_routes(Router& router, Services& services) {
    router.listing("/api/knowledge/documents", [&services](RequestContext& ctx) {
        auto query = listing_query(ctx);
        auto lease = services.db.acquire();
        auto list = nlohmann::json::array();
        for (auto& d : DocumentRepository(*lease, ctx.user_id()).list(query)) list.push_back(to_json(d));
        ctx.reply_json(200, list);
    });

    // The listing without the documents' texts, for a library of thousands: each text's length stands in.
    router.listing("/api/knowledge/summaries", [&services](RequestContext& ctx) {
        auto query = listing_query(ctx);
        auto lease = services.db.acquire();
        // The writer fills this string, so it must outlive the writer and be handed on only after
        // end_array has closed the list.
        std::string body;
        JsonWriter out(body);
        out.begin_array();
        // Each summary is written as text directly, without first building a JSON tree for the
        // whole library.
        for (auto& d : DocumentRepository(*lease, ctx.user_id()).summaries(query)) write_summary(out, d);
        out.end_array();
        ctx.reply_json_text(200, std::move(body));
    });

    router.post("/api/knowledge/documents", [&services](RequestContext& ctx) {
        auto body = ctx.body();
        // Braced initializers run from left to right, so the first bad field is the one reported:
        // a body with no title and an unknown type gets the error about the title.
        NewDocument document{
            body.required_text("title", kTitle),
            body.required_text("content", kBody),
            document_type(body.required_string("type")),
            body.optional_text("category", kLabel),
            body.optional_text("author", kLabel),
            body.optional_text_list("tags", kLabel, kMaxTags).value_or(std::vector<std::string>{}),
            body.optional_text("file_size", kLabel)};
        auto lease = services.db.acquire();
        ctx.reply_record(201, to_json(DocumentRepository(*lease, ctx.user_id()).create(document)));
    });

    router.get(kDocumentPath, [&services](RequestContext& ctx) {
        auto lease = services.db.acquire();
        // Uses view and not a plain lookup, because this request is the one that counts as reading
        // the document.
        auto document = DocumentRepository(*lease, ctx.user_id()).view(ctx.param(0));
        if (!document) throw not_found("Document not found");
        ctx.reply_record(200, to_json(*document));
    });

    router.put(kDocumentPath, [&services](RequestContext& ctx) {
        auto body = ctx.body();
        DocumentChanges changes;
        changes.title = body.optional_text("title", kTitle);
        changes.content = body.optional_text("content", kBody);
        // The type is checked only when sent, so an update of the title alone need not repeat it.
        if (auto type = body.optional_string("type")) changes.type = document_type(*type);
        // Category, author and file_size go through nullable_text, unlike title and content,
        // because a document may be without them and a client must be able to clear them.
        changes.category = body.nullable_text("category", kLabel);
        changes.author = body.nullable_text("author", kLabel);
        changes.tags = body.optional_text_list("tags", kLabel, kMaxTags);
        changes.file_size = body.nullable_text("file_size", kLabel);
        auto expected = ctx.expected_revision();
        auto lease = services.db.acquire();
        auto updated = DocumentRepository(*lease, ctx.user_id()).update(ctx.param(0), changes, expected);
        if (!updated) throw not_found("Document not found");
        ctx.reply_record(200, to_json(*updated));
    });

    router.del(kDocumentPath, [&services](RequestContext& ctx) {
        auto expected = ctx.expected_revision();
        auto lease = services.db.acquire();
        if (!DocumentRepository(*lease, ctx.user_id()).remove(ctx.param(0), expected))
            throw not_found("Document not found");
        ctx.reply_no_content();
    });
}

}  // namespace wexly

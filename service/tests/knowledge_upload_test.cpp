// Files into the knowledge base over HTTP: each kind becomes a document of its type, titled by its name
// and labelled by its size; files that cannot be read are refused with the reason.
#include <gtest/gtest.h>

#include "two_users_test.hpp"

#include <cstdio>

using namespace wexly::testing;
using nlohmann::json;

namespace {

// A one-page PDF whose page shows `text`, with a correct cross-reference table.
std::string pdf_showing(const std::string& text) {
    // The text goes into the page as a PDF string without escaping, so callers must pass none with
    // a backslash or an unmatched parenthesis.
    std::string page = "BT /F1 18 Tf 20 100 Td (" + text + ") Tj ET";
    // The order gives the object numbers: the first entry is object 1. References such as "4 0 R",
    // and the trailer's /Root, depend on it.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 144] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(page.size()) + " >>\nstream\n" + page + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Noted before the object is written, so it points at the object's number. The first is 9,
        // the length of the header line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    auto xref = pdf.size();
    // One entry more than there are objects, because the table starts with entry 0, the head of
    // the list of free objects.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (auto offset : offsets) {
        // A table entry is exactly 20 bytes: 10 digits, a space, 5 digits, a space, "n", a space
        // and a line feed. The last byte of the buffer is for the terminating NUL. The first
        // object's entry is "0000000009 00000 n".
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Each file is sent with the same general content type, so the service cannot learn its kind from
// that. The form item is filled by position (field, bytes, file name, type), and all four are
// strings, so a swap would still compile.
httplib::Result upload(httplib::Client& c, const std::string& file_name, const std::string& bytes,
                       const std::string& field = "file") {
    return c.Post("/api/knowledge/upload",
                  httplib::MultipartFormDataItems{{field, bytes, file_name, "application/octet-stream"}});
}

class KnowledgeUpload : public TwoUsersTest {};

TEST_F(KnowledgeUpload, EachKindOfFileBecomesADocument) {
    auto c = server->client(owner.token);
    struct Case {
        std::string file_name;
        std::string bytes;
        std::string type;
        std::string title;
        std::string content;
        std::string size;
    };
    // The first file starts with a byte order mark and has CRLF line ends; the stored text has
    // neither. Only the last extension is cut from a title, and its case does not matter.
    // "Makefile" has no extension and is known by its name.
    const std::vector<Case> cases = {
        {"Guide.md", "\xEF\xBB\xBF# Guide\r\nText\r\n", "markdown", "Guide", "# Guide\nText\n", "0 KB"},
        {"Ünïcødé notes.v2.TXT", "plain", "text", "Ünïcødé notes.v2", "plain", "0 KB"},
        {"main.cpp", "int main() {}\n", "code", "main", "int main() {}\n", "0 KB"},
        {"Makefile", "all:\n\ttrue\n", "code", "Makefile", "all:\n\ttrue\n", "0 KB"},
    };
    for (const auto& test : cases) {
        auto result = upload(*c, test.file_name, test.bytes);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 201) << test.file_name << ": " << result->body;
        auto document = json_of(result);
        EXPECT_EQ(document["type"], test.type) << test.file_name;
        EXPECT_EQ(document["title"], test.title) << test.file_name;
        EXPECT_EQ(document["content"], test.content) << test.file_name;
        EXPECT_EQ(document["file_size"], test.size) << test.file_name;
        EXPECT_EQ(document["author"], "User");
        // The answer to an upload carries an ETag, and the document is hidden from the other user
        // from the start.
        EXPECT_FALSE(result->get_header_value("ETag").empty());
        EXPECT_EQ(server->client(stranger.token)
                      ->Get("/api/knowledge/documents/" + document["id"].get<std::string>())
                      ->status,
                  404);
    }
}

// The count constructor of a string repeats a single byte, while "é" takes two bytes and the globe
// four.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(KnowledgeUpload, SizeLabelsCountCharactersAsABrowserDoes) {
    auto c = server->client(owner.token);
    // Labels round to the nearest KB, halves upwards: 511 / 1024 gives 0, 512 / 1024 is 0.5 and
    // gives 1, and 1,536 / 1024 is 1.5 and gives 2. The 256 globes count as 512 units and so reach
    // 1 KB; counted as one each they would give 0.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(511, 'x'), "0 KB"},
        {std::string(512, 'x'), "1 KB"},
        {std::string(1536, 'x'), "2 KB"},
        {repeated("é", 768) + std::string(768, 'x'), "2 KB"},  // 2,304 bytes, 1,536 characters
        {repeated("🌍", 256), "1 KB"},                          // outside the basic plane: two units each
    };
    for (const auto& [text, label] : cases) {
        auto result = upload(*c, "sized.txt", text);
        ASSERT_EQ(result->status, 201) << result->body;
        EXPECT_EQ(json_of(result)["file_size"], label) << text.size() << " bytes";
    }
}

TEST_F(KnowledgeUpload, APdfGivesItsText) {
    auto c = server->client(owner.token);
    auto result = upload(*c, "Quarterly report.pdf", pdf_showing("Revenue grew in March"));
    ASSERT_EQ(result->status, 201) << result->body;
    auto document = json_of(result);
    EXPECT_EQ(document["type"], "pdf");
    EXPECT_EQ(document["title"], "Quarterly report");
    // Searched for and not compared whole, so spaces or line ends added while reading the PDF do
    // not matter.
    EXPECT_NE(document["content"].get<std::string>().find("Revenue grew in March"), std::string::npos)
        << document["content"];
}

// Sends one bad file after another to the same server, so a crash on one of them would show in the
// requests that follow.
TEST_F(KnowledgeUpload, UnreadableFilesAreRefusedWithTheReasonAndTheServiceStaysUp) {
    auto c = server->client(owner.token);
    auto pdf = pdf_showing("Cut short");
    struct Case {
        std::string file_name;
        std::string bytes;
        std::string field;
        std::string detail;
    };
    // The PDF cut to 40 bytes ends inside its first object, before any table. The blank one is
    // well formed but shows an empty string, so it gets a reason of its own. The binary text has
    // an explicit length because it contains a NUL. The last file would be accepted, but it is
    // sent under another field name.
    const std::vector<Case> cases = {
        {"photo.png", "\x89PNG\r\n", "file",
         "Files of this kind cannot be added: Markdown, text, source code and PDF can"},
        {"notes", "no extension", "file",
         "Files of this kind cannot be added: Markdown, text, source code and PDF can"},
        {"broken.pdf", "%PDF-1.4\nnothing else", "file", "The file is not a readable PDF"},
        {"half.pdf", pdf.substr(0, 40), "file", "The file is not a readable PDF"},
        {"blank.pdf", pdf_showing(""), "file",
         "The PDF holds no text to read; its pages may be scanned images"},
        {"binary.txt", std::string("\xff\x00\x01", 3), "file", "The file is not UTF-8 text"},
        {"Guide.md", "# Guide", "document", "The form has no file in its \"file\" field"},
    };
    for (const auto& test : cases) {
        auto result = upload(*c, test.file_name, test.bytes, test.field);
        ASSERT_TRUE(result) << test.file_name;
        EXPECT_EQ(result->status, 422) << test.file_name << ": " << result->body;
        EXPECT_EQ(json_of(result)["detail"], test.detail) << test.file_name;
    }
    // A body that is not a form gets 415 for its type, while a form that breaks off gets 422. The
    // form below starts with "--b" but never reaches the closing "--b--".
    auto not_a_form = c->Post("/api/knowledge/upload", "# Guide", "text/markdown");
    EXPECT_EQ(not_a_form->status, 415);
    auto unterminated =
        c->Post("/api/knowledge/upload",
                "--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.md\"\r\n\r\ntext",
                "multipart/form-data; boundary=b");
    EXPECT_EQ(unterminated->status, 422);
    EXPECT_EQ(json_of(unterminated)["detail"], "The form ends before its closing boundary");
    EXPECT_EQ(c->Get("/api/knowledge/documents")->status, 200) << "the service is still up";
}

}  // namespace

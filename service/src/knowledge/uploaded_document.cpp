// Source code is told by its extension (or the name of a build file), since its text alone does not say.
#include "knowledge/uploaded_document.hpp"

#include "errors.hpp"
#include "http/http_message.hpp"
#include "http/json_body.hpp"
#include "knowledge/pdf_text.hpp"
#include "plain_text.hpp"
#include "text_length.hpp"

#include <set>

namespace wexly {
namespace {

// Turns an uploaded file into a knowledge document. uploaded_document() settles type and title
// from the file name alone, then gets the text through pdf_text() or plain_text(), and finally
// labels the size of that text. An unsupported kind is therefore refused before its bytes are
// looked at.
bool is_code_file(const std::string& lower_name, const std::string& extension) {
    static const std::set<std::string> kExtensions = {
        "c",   "h",     "cc",    "cpp", "cxx",  "hh",     "hpp",   "hxx",   "cs",      "java", "kt",
        "kts", "scala", "go",    "rs",  "py",   "rb",     "php",   "js",    "mjs",     "cjs",  "jsx",
        "ts",  "tsx",   "swift", "m",   "mm",   "sh",     "bash",  "zsh",   "fish",    "ps1",  "sql",
        "r",   "lua",   "pl",    "pm",  "dart", "ex",     "exs",   "erl",   "hs",      "clj",  "cljs",
        "fs",  "vb",    "html",  "htm", "css",  "scss",   "less",  "vue",   "svelte",  "json", "yaml",
        "yml", "toml",  "xml",   "ini", "cfg",  "gradle", "cmake", "proto", "graphql", "zig",  "nim",
        "jl",  "asm",   "s",     "bat", "mk"};
    static const std::set<std::string> kNames = {"makefile", "dockerfile", "cmakelists.txt",
                                                 "gemfile",  "rakefile",   "justfile"};
    return kNames.count(lower_name) > 0 || kExtensions.count(extension) > 0;
}

std::string type_of(const std::string& file_name) {
    auto lower = ascii_lower(file_name);
    auto dot = lower.rfind('.');
    // Only the last dot counts, and a leading dot starts no extension, so ".txt" has none and is
    // refused.
    auto extension = dot == std::string::npos || dot == 0 ? std::string() : lower.substr(dot + 1);
    // Must come before the text test: "CMakeLists.txt" is code by its full name, though its
    // extension is txt.
    if (is_code_file(lower, extension)) return "code";
    if (extension == "md" || extension == "markdown") return "markdown";
    if (extension == "txt" || extension == "text") return "text";
    if (extension == "pdf") return "pdf";
    throw invalid("Files of this kind cannot be added: Markdown, text, source code and PDF can");
}

// The name without folders (some browsers send them) and without its extension.
std::string title_of(const std::string& file_name) {
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    auto name = file_name.substr(file_name.find_last_of("/\\") + 1);
    auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    auto start = name.find_first_not_of(' ');
    if (start == std::string::npos) return "Untitled";
    name = name.substr(start, name.find_last_not_of(' ') - start + 1);
    std::size_t characters = 0;
    // Counts characters by skipping UTF-8 continuation bytes and cuts where the first surplus
    // character starts, so none is split. If the limit were 3, "añbc" would be cut at byte 4,
    // leaving "añb". The shortened size also ends the loop.
    for (std::size_t i = 0; i < name.size(); ++i)
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && ++characters > kTitle.max) name.resize(i);
    return name;
}

}  // namespace

NewDocument uploaded_document(const std::string& file_name, std::string_view bytes) {
    // title_of() relies on this check when it counts characters by their lead bytes.
    if (!is_utf8(file_name)) throw invalid("The file's name is not readable");
    NewDocument document;
    document.type = type_of(file_name.substr(file_name.find_last_of("/\\") + 1));
    document.title = title_of(file_name);
    if (document.type == "pdf") {
        document.content = pdf_text(bytes, kBody.max);
    } else {
        auto text = plain_text(bytes);
        if (!text) throw invalid("The file is not UTF-8 text");
        if (character_count(*text) > kBody.max)
            throw invalid("The text is longer than a document may be (" + std::to_string(kBody.max) +
                          " characters)");
        document.content = std::move(*text);
    }
    document.author = "User";
    // Measured on the extracted text, so a PDF's label does not show the size of the file itself.
    document.file_size = size_label(document.content);
    return document;
}

std::string size_label(std::string_view content) {
    // Adding half a unit before dividing rounds: 511 gives 0 KB, 512 gives 1 KB and 1536 gives 2
    // KB.
    return std::to_string((utf16_length(content) + 512) / 1024) + " KB";
}

}  // namespace wexly

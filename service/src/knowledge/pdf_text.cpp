// Poppler reports damaged files on standard error by default; the caller gets the reason instead, and
// the log stays free of what strangers' files contain.
#include "knowledge/pdf_text.hpp"

#include "errors.hpp"
#include "plain_text.hpp"
#include "text_length.hpp"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <climits>
#include <memory>
#include <mutex>

namespace wexly {
namespace {

void quiet(const std::string&, void*) {}

}  // namespace

std::string pdf_text(std::string_view bytes, std::size_t max_characters) {
    static std::once_flag silenced;
    std::call_once(silenced, [] { poppler::set_debug_error_function(quiet, nullptr); });
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw invalid("The PDF is too large");
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!document) throw invalid("The file is not a readable PDF");
    if (document->is_locked()) throw invalid("The PDF is locked with a password");
    std::string text;
    std::size_t characters = 0;
    for (int index = 0; index < document->pages(); ++index) {
        std::unique_ptr<poppler::page> page(document->create_page(index));
        if (!page) continue;
        auto utf8 = page->text().to_utf8();
        std::string page_text(utf8.begin(), utf8.end());
        // Pages end in form feeds in Poppler's text; a blank line says the same in a document.
        while (!page_text.empty() && (page_text.back() == '\f' || page_text.back() == '\n'))
            page_text.pop_back();
        auto readable = plain_text(page_text);
        if (!readable || readable->empty()) continue;
        if (!text.empty()) text += "\n\n";
        text += *readable;
        characters += character_count(*readable) + 2;
        if (characters > max_characters)
            throw invalid("The PDF's text is longer than a document may be (" +
                          std::to_string(max_characters) + " characters)");
    }
    if (text.find_first_not_of(" \n\t\f") == std::string::npos)
        throw invalid("The PDF holds no text to read; its pages may be scanned images");
    return text;
}

}  // namespace wexly

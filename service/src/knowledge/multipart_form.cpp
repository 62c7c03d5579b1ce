// Only what browsers send is read: parts with a Content-Disposition of form-data, names in quotes. A
// body that ends before its closing boundary is refused rather than taken in part.
#include "knowledge/multipart_form.hpp"

#include "errors.hpp"
#include "http/http_message.hpp"

namespace wexly {
namespace {

// Splits a multipart body into its parts in one forward pass. read_multipart_form() takes the
// boundary from the content type, walks from delimiter to delimiter, and hands each header block
// to read_part_head(), which reads the name, file name and type with parameter(). Part data is not
// copied but points into the body, so the body must outlive the returned parts.
constexpr std::size_t kMaxParts = 16;

std::string_view trimmed(std::string_view text) {
    auto start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// The value of `name=` among the `;`-separated parameters of a header value, unquoted.
std::optional<std::string> parameter(std::string_view value, std::string_view name) {
    constexpr auto npos = std::string_view::npos;
    std::size_t at = value.find(';');
    // At the top of each round `at` is the ';' before the next parameter. Each value is read to
    // its end before its key is compared, so a ';' or "name=" inside quotes is not taken for a
    // parameter: in `filename="x; name=y"; name="f"` the name is f.
    while (at != npos) {
        auto equals = value.find_first_of("=;", at + 1);
        if (equals == npos) return std::nullopt;
        // A parameter without '=' is skipped.
        if (value[equals] == ';') {
            at = equals;
            continue;
        }
        auto key = ascii_lower(trimmed(value.substr(at + 1, equals - at - 1)));
        auto i = equals + 1;
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
        std::string text;
        if (i < value.size() && value[i] == '"') {
            for (++i; i < value.size() && value[i] != '"'; ++i) {
                // A backslash makes the next character literal, so \" does not end the value.
                if (value[i] == '\\' && i + 1 < value.size()) ++i;
                text.push_back(value[i]);
            }
            at = value.find(';', i);
        } else {
            at = value.find(';', i);
            text = std::string(trimmed(value.substr(i, at == npos ? npos : at - i)));
        }
        if (key == name) return text;
    }
    return std::nullopt;
}

FormPart read_part_head(std::string_view head) {
    FormPart part;
    bool form_data = false;
    std::size_t at = 0;
    while (at < head.size()) {
        auto end = head.find("\r\n", at);
        if (end == std::string_view::npos) end = head.size();
        auto line = head.substr(at, end - at);
        // After the last line this passes the end of `head`, which ends the loop.
        at = end + 2;
        auto colon = line.find(':');
        if (colon == std::string_view::npos) throw invalid("A part of the form has a malformed header");
        auto field = ascii_lower(trimmed(line.substr(0, colon)));
        auto value = trimmed(line.substr(colon + 1));
        if (field == "content-disposition") {
            form_data = ascii_lower(trimmed(value.substr(0, value.find(';')))) == "form-data";
            part.name = parameter(value, "name").value_or("");
            // Browsers send a file's name as UTF-8 in quotes, with quotes inside it as %22.
            if (auto filename = parameter(value, "filename"))
                part.filename = percent_decode(*filename, false);
        } else if (field == "content-type") {
            part.content_type = std::string(value);
        }
    }
    if (!form_data) throw invalid("A part of the form is not form data");
    return part;
}

}  // namespace

std::vector<FormPart> read_multipart_form(const std::string& content_type, std::string_view body) {
    auto type = ascii_lower(trimmed(std::string_view(content_type).substr(0, content_type.find(';'))));
    auto boundary = parameter(content_type, "boundary");
    if (type != "multipart/form-data" || !boundary || boundary->empty() || boundary->size() > 200)
        throw ApiError(415, "Send the file as multipart/form-data");
    const std::string delimiter = "--" + *boundary;
    // Anything before the first delimiter is ignored.
    auto at = body.find(delimiter);
    if (at == std::string_view::npos) throw invalid("The form holds no parts");
    std::vector<FormPart> parts;
    while (true) {
        at += delimiter.size();
        if (body.substr(at, 2) == "--") return parts;  // the closing boundary
        if (body.substr(at, 2) != "\r\n") throw invalid("The form's boundary is not followed by a line end");
        at += 2;
        auto head_end = body.find("\r\n\r\n", at);
        if (head_end == std::string_view::npos) throw invalid("A part of the form ends inside its header");
        auto part = read_part_head(body.substr(at, head_end - at));
        auto data_start = head_end + 4;
        // The line end before a delimiter belongs to the delimiter, not to the data. With boundary
        // X and "hi\r\n--X--", the data is "hi"; an empty part works too, as the search starts
        // right at data_start.
        auto data_end = body.find("\r\n" + delimiter, data_start);
        if (data_end == std::string_view::npos) throw invalid("The form ends before its closing boundary");
        part.data = body.substr(data_start, data_end - data_start);
        // Tested before the push, so 16 parts pass and a 17th is refused.
        if (parts.size() == kMaxParts) throw invalid("The form has too many parts");
        parts.push_back(std::move(part));
        // Skips only the line end, leaving `at` on the delimiter, which the top of the loop steps
        // over.
        at = data_end + 2;
    }
}

}  // namespace wexly

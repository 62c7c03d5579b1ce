// Escaping follows RFC 8259: quotes, backslashes and control characters; other UTF-8 passes through.
#include "http/json_writer.hpp"

#include <array>

namespace wexly {

namespace {

// Appends JSON to the caller's string and places commas with a single flag instead of a stack of
// open containers. Each key, value and opening bracket goes through separate, while strings also
// pass through append_escaped, which consults this table. Callers must pair every begin with its
// end and write a key before each value inside an object.
constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[c] = true;
    table['"'] = table['\\'] = true;
    return table;
}();

void append_escaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    const char* plain_from = text.data();
    const char* end = text.data() + text.size();
    // Plain characters are copied in runs: plain_from marks where the pending run starts, and only
    // a character that needs escaping flushes it. The last run is appended after the loop.
    for (const char* p = plain_from; p != end; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (!kNeedsEscape[c]) continue;
        out.append(plain_from, p);
        plain_from = p + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                out += "\\u00";
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0xF]);
        }
    }
    out.append(plain_from, end);
    out.push_back('"');
}

}  // namespace

// For {"a":1,"b":2}, the brace and the key "a" each set first_, so neither "a" nor 1 gets a comma;
// writing 1 leaves it false, so "b" gets one.
void JsonWriter::separate() {
    if (!first_) out_.push_back(',');
    first_ = false;
}

JsonWriter& JsonWriter::begin_object() {
    separate();
    out_.push_back('{');
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::end_object() {
    out_.push_back('}');
    // The closed object is itself an element of whatever encloses it, so the next sibling needs a
    // comma, even after an empty object.
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::begin_array() {
    separate();
    out_.push_back('[');
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::end_array() {
    out_.push_back(']');
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    append_escaped(out_, name);
    out_.push_back(':');
    first_ = true;  // the value that follows needs no comma
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    append_escaped(out_, text);
    return *this;
}

JsonWriter& JsonWriter::value(const std::optional<std::string>& text) {
    // The view avoids copying the text, and the explicit optional type selects the overload that
    // writes null for an empty one.
    return value(text ? std::optional<std::string_view>(*text) : std::nullopt);
}

JsonWriter& JsonWriter::value(std::optional<std::string_view> text) {
    if (text) return value(*text);
    separate();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    separate();
    out_ += std::to_string(number);
    return *this;
}

}  // namespace wexly

// Line ends may be CRLF or LF, inside quoted fields too; the reader counts lines so that a skipped row
// can be named by the line a person sees it on.
#include "transfer/csv.hpp"

namespace wexly {

std::string csv_field(std::string_view value) {
    // The value a,"b" leaves as "a,""b""". An empty value is returned bare, and testing for it
    // first keeps front() and back() from being called on empty text.
    bool needs_quotes = value.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!needs_quotes) return std::string(value);
    std::string field = "\"";
    for (char c : value) {
        if (c == '"') field.push_back('"');
        field.push_back(c);
    }
    field.push_back('"');
    return field;
}

void CsvReader::skip_to_next_line() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    if (at_ < text_.size()) {
        ++at_;
        ++line_;
    }
}

std::optional<CsvRecord> CsvReader::next() {
    // Only the line feed counts, so a CRLF is one line. The record's line is noted after this,
    // past the blank ones.
    while (at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r')) {
        if (text_[at_] == '\n') ++line_;
        ++at_;
    }
    if (at_ >= text_.size()) return std::nullopt;
    CsvRecord record;
    record.line = line_;
    std::string field;
    // Each turn reads one field and the separator after it. A comma always leads to another turn,
    // so "a," at the end of the text gives two fields, the second empty.
    while (true) {
        if (at_ < text_.size() && text_[at_] == '"') {
            ++at_;
            bool closed = false;
            while (at_ < text_.size()) {
                char c = text_[at_++];
                if (c == '"') {
                    // Two quotes in a row stand for one in the value; a single one closes the
                    // field.
                    if (at_ < text_.size() && text_[at_] == '"') {
                        field.push_back('"');
                        ++at_;
                        continue;
                    }
                    closed = true;
                    break;
                }
                if (c == '\n') ++line_;
                field.push_back(c);
            }
            // The search for the closing quote has used up the text, so the next call answers
            // nothing.
            if (!closed) {
                record.error = "A quoted field is not closed";
                return record;
            }
            if (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\n' && text_[at_] != '\r') {
                record.error = "Text follows a closing quote";
                // Moves past the rest of the bad line so that the next call starts on a fresh one.
                skip_to_next_line();
                return record;
            }
        } else {
            while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '\n' && text_[at_] != '\r')
                field.push_back(text_[at_++]);
        }
        record.fields.push_back(std::move(field));
        field.clear();
        if (at_ >= text_.size()) return record;
        char separator = text_[at_++];
        if (separator == ',') continue;
        // Takes the line feed of a CRLF along, so that the pair ends one line.
        if (separator == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
        ++line_;
        return record;
    }
}

}  // namespace wexly

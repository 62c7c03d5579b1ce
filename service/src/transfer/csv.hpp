// Comma-separated values as RFC 4180 has them: fields in double quotes may hold commas, quotes (doubled)
// and line breaks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wexly {

// One field, quoted when it holds a comma, a quote, a line break or blanks at its ends.
std::string csv_field(std::string_view value);

struct CsvRecord {
    std::size_t line = 0;  // the line it starts on, from 1
    std::vector<std::string> fields;
    std::string error;  // why the record cannot be read; its fields are then incomplete
};

class CsvReader {
public:
    explicit CsvReader(std::string_view text) : text_(text) {}

    // The next record, or nothing at the end. Blank lines are passed over. A record that cannot be read
    // is answered with its error, and reading goes on at the next line.
    std::optional<CsvRecord> next();

private:
    void skip_to_next_line();

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

}  // namespace wexly

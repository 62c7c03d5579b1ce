// YAML front matter of Markdown files: the block between "---" lines that notes programs put before the
// text. Only flat "key: value" pairs are read; that is all that notes programs write for the fields
// that matter here.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wexly {

struct FrontMatter {
    // Keys in lower case; values unquoted. Lists, nested maps and multi-line values are left out.
    std::map<std::string, std::string> fields;
    std::string_view body;  // the text after the block (all of it when there is no block)
};

FrontMatter split_front_matter(std::string_view text);

// A YAML scalar for any text: double-quoted with JSON's escapes, which YAML reads the same way.
std::string yaml_string(std::string_view text);

// The block for `fields`, whose values are YAML scalars already, followed by `body`.
std::string with_front_matter(const std::vector<std::pair<std::string, std::string>>& fields,
                              std::string_view body);

}  // namespace wexly

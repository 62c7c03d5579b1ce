// The rules are the union of what Windows, macOS and Linux file systems refuse, so an export unpacks
// anywhere it is taken.
#include "transfer/safe_file_name.hpp"

#include "plain_text.hpp"
#include "store/case_fold.hpp"

#include <algorithm>
#include <array>

namespace wexly {
namespace {

// Bytes of a name, leaving room for a clash number and an extension under the common 255-byte limit.
constexpr std::size_t kMaxNameBytes = 120;

bool forbidden(unsigned char c) {
    return c < 0x20 || c == 0x7F ||
           std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos;
}

bool is_reserved_device(std::string_view name) {
    std::string stem = fold_case(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    static constexpr std::array<std::string_view, 4> kPlain = {"con", "prn", "aux", "nul"};
    if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end()) return true;
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '0' &&
           stem[3] <= '9';
}

// Cuts at a character boundary.
void cut_to(std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return;
    std::size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

void trim_end(std::string& text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
}

}  // namespace

std::string safe_file_name(std::string_view name, std::string_view fallback) {
    std::string safe;
    if (is_utf8(name)) {
        for (unsigned char c : name) safe.push_back(forbidden(c) ? '_' : static_cast<char>(c));
    } else {
        for (unsigned char c : name) safe.push_back(c < 0x80 && !forbidden(c) ? static_cast<char>(c) : '_');
    }
    std::size_t start = safe.find_first_not_of(" .");
    safe.erase(0, start == std::string::npos ? safe.size() : start);
    cut_to(safe, kMaxNameBytes);
    trim_end(safe);
    if (safe.empty()) return std::string(fallback);
    if (is_reserved_device(safe)) safe.insert(0, "_");
    return safe;
}

std::string FolderNames::claim(const std::string& stem, std::string_view extension) {
    std::string name = stem + std::string(extension);
    for (int number = 2; !taken_.insert(fold_case(name)).second; ++number)
        name = stem + " (" + std::to_string(number) + ")" + std::string(extension);
    return name;
}

}  // namespace wexly

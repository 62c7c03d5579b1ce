// The check on a download's address: only the page's own object addresses, so the command cannot be
// turned into a way of fetching other origins or local files behind the person's back.
#include "core/file_downloader.hpp"

#include <algorithm>

#include "core/identity.hpp"

namespace wexly {

std::optional<std::string> download_url_problem(std::string_view url) {
    const std::string prefix = "blob:" + std::string(kAppOrigin) + "/";
    if (!url.starts_with(prefix)) return "not an object address of " + std::string(kAppOrigin);
    const auto id = url.substr(prefix.size());
    if (id.empty() || id.size() > kMaxBlobIdLength) return std::string("not an engine's object identifier");
    const auto identifier_character = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == '-';
    };
    if (!std::ranges::all_of(id, identifier_character))
        return std::string("not an engine's object identifier");
    return std::nullopt;
}

}  // namespace wexly

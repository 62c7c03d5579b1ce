// Path resolution for the private origin: exact key, then ".html", then "/index.html", then the shell.
#include "core/asset_resolver.hpp"

#include <array>

namespace wexly {

namespace {

std::string_view without_query(std::string_view path) { return path.substr(0, path.find_first_of("?#")); }

}  // namespace

Resolution resolve_asset(AssetTable table, std::string_view request_path) {
    const auto full_path = without_query(request_path);
    auto path = full_path;
    if (path.starts_with('/')) path.remove_prefix(1);
    if (path.empty()) path = "index.html";

    std::string base(1, '/');
    base.append(path);
    const std::array candidates{base, base + ".html", base + "/index.html", std::string("/index.html")};
    for (const auto& key : candidates) {
        if (const auto* asset = find_asset(table, key)) return asset;
    }
    return AssetNotFound{"asset not found: " + std::string(path)};
}

}  // namespace wexly

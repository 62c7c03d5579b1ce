// What the private origin answers for a path: an expanded embedded file, or the settings script's stand-in.
#include "core/request_handler.hpp"

namespace wexly {

std::variant<ServedFile, AssetNotFound> serve_path(const AppContext& context, std::string_view request_path) {
    if (request_path.substr(0, request_path.find_first_of("?#")) == kConfigScriptPath) {
        return ServedFile{"text/javascript", std::string(kConfigScriptStandIn)};
    }
    const auto resolution = resolve_asset(context.assets, request_path);
    if (const auto* missing = std::get_if<AssetNotFound>(&resolution)) return *missing;
    const auto* asset = std::get<const EmbeddedAsset*>(resolution);
    return ServedFile{std::string(asset->content_type), expand_asset(*asset)};
}

}  // namespace wexly

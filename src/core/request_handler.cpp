// What the private origin answers for a path: the settings script or an expanded embedded file.
#include "core/request_handler.hpp"

namespace wexly {

std::variant<ServedFile, AssetNotFound> serve_path(const AppContext& context, std::string_view request_path) {
  if (request_path.substr(0, request_path.find_first_of("?#")) == kConfigScriptPath) {
    return ServedFile{"text/javascript", context.config_script};
  }
  const auto resolution = resolve_asset(context.assets, request_path);
  if (const auto* missing = std::get_if<AssetNotFound>(&resolution)) return *missing;
  const auto* asset = std::get<const EmbeddedAsset*>(resolution);
  return ServedFile{std::string(asset->content_type), expand_asset(*asset)};
}

}  // namespace wexly

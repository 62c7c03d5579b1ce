// Builds the host's start-up context from the user's configuration and the compiled-in tables.
#include "core/app_context.hpp"

#include "core/content_policy.hpp"
#include "core/host_commands.hpp"

namespace wexly {

AppContext build_app_context(AssetTable assets, const std::filesystem::path& config_path) {
    const auto config = load_client_config(config_path);
    return AppContext{
        .window = kMainWindow,
        .assets = assets,
        .permissions = host_permission_rules(),
        .config_script = client_config_script(config),
        .content_policy = content_security_policy(config ? config->service_url : default_service_url()),
    };
}

}  // namespace wexly

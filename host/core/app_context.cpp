// Builds the host's start-up context from the user's configuration and the compiled-in tables.
#include "core/app_context.hpp"

#include "core/content_policy.hpp"
#include "core/host_commands.hpp"
#include "core/window_service.hpp"
#include "wexly/config_file.hpp"
#include "wexly/config_script.hpp"

namespace wexly {

// Reads the configuration once and derives one service URL from it, which goes into both the
// settings script and the content policy, so the two agree. Without a file the policy still gets
// the default URL, while the script stays empty.
AppContext build_app_context(AssetTable assets, const std::filesystem::path& config_path) {
    const auto config = read_config_file(config_path);
    const auto service_url = config ? window_service_url(*config, config_path) : default_service_url();
    return AppContext{
        .window = kMainWindow,
        .assets = assets,
        .permissions = host_permission_rules(),
        .config_script = config ? config_script(*config, service_url) : std::string(),
        .content_policy = content_security_policy(service_url),
    };
}

}  // namespace wexly

// Opens addresses with the desktop's default handler through GIO.
#pragma once

#include "core/host_commands.hpp"

namespace wexly::gtk {

class GioUrlOpener final : public UrlOpener {
public:
    std::optional<std::string> open(const std::string& url) override;
};

}  // namespace wexly::gtk

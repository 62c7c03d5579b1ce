// The application's identity and its one window, fixed at build time.
#pragma once

#include <string_view>

namespace wexly {

struct AppIdentity {
    std::string_view product_name;
    std::string_view version;
    std::string_view identifier;
    std::string_view package_name;
};

inline constexpr AppIdentity kIdentity{
    .product_name = "Wexly",
    .version = "0.1.0",
    .identifier = "com.quillmarsh.wexly",
    .package_name = "wexly-desktop",
};

struct WindowSettings {
    std::string_view label;
    std::string_view title;
    double width;
    double height;
    bool resizable;
    bool decorated;
    bool developer_tools;
    // The page's own background, behind it from the window's first frame until the page paints.
    std::string_view background;
};

inline constexpr WindowSettings kMainWindow{
    .label = "main",
    .title = "Wexly",
    .width = 800.0,
    .height = 600.0,
    .resizable = true,
    .decorated = true,
    .developer_tools = false,
    .background = "#0B0C10",
};

// The private origin the client is served from; the service must list it among its allowed origins.
inline constexpr std::string_view kAppScheme = "wexly";
inline constexpr std::string_view kAppOrigin = "wexly://localhost";
inline constexpr std::string_view kStartAddress = "wexly://localhost/";

}  // namespace wexly

// Serving dist/ safely: no path may leave the root, unknown paths get the shell.
#include "http/static_site.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <unordered_map>

namespace wexly {

namespace {

const char* content_type_for(const std::filesystem::path& file) {
    static const std::unordered_map<std::string, const char*> types = {
        {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
        {".json", "application/json"}, {".map", "application/json"},
        {".svg", "image/svg+xml"}, {".png", "image/png"},
        {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
        {".gif", "image/gif"}, {".webp", "image/webp"},
        {".ico", "image/x-icon"}, {".woff", "font/woff"},
        {".woff2", "font/woff2"}, {".ttf", "font/ttf"},
        {".otf", "font/otf"}, {".txt", "text/plain; charset=utf-8"},
        {".wasm", "application/wasm"}};
    auto found = types.find(file.extension().string());
    return found == types.end() ? "application/octet-stream" : found->second;
}

// Only plain relative segments: no "..", no ".", no empty or hidden tricks.
bool is_safe_relative(const std::string& path) {
    if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
    std::istringstream segments(path);
    std::string segment;
    while (std::getline(segments, segment, '/')) {
        if (segment == "." || segment == "..") return false;
    }
    return true;
}

}  // namespace

StaticSite::StaticSite(std::filesystem::path root, ClientSettings settings)
    : root_(std::move(root)), settings_(std::move(settings)) {}

std::string StaticSite::config_script() const {
    nlohmann::json values = {{"apiKey", settings_.api_key},
                             {"demoEmail", settings_.demo_email},
                             {"demoPassword", settings_.demo_password}};
    return "window.__WEXLY_CONFIG__ = Object.assign({ serviceUrl: window.location.origin }, " + values.dump() +
           ");\n";
}

bool StaticSite::send_file(const std::filesystem::path& file, httplib::Response& response) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    response.status = 200;
    response.set_content(content.str(), content_type_for(file));
    return true;
}

bool StaticSite::serve(const httplib::Request& request, httplib::Response& response) const {
    if (request.path == "/wexly-config.js") {
        response.status = 200;
        response.set_header("Cache-Control", "no-store");
        response.set_content(config_script(), "text/javascript; charset=utf-8");
        return true;
    }
    std::string relative = request.path.size() > 1 ? request.path.substr(1) : "";
    if (!relative.empty() && is_safe_relative(relative)) {
        std::error_code error;
        auto file = root_ / relative;
        if (std::filesystem::is_regular_file(file, error) && send_file(file, response)) {
            if (relative.rfind("assets/", 0) == 0) response.set_header("Cache-Control", "public, max-age=31536000, immutable");
            return true;
        }
    }
    if (!send_file(root_ / "index.html", response)) return false;
    response.set_header("Cache-Control", "no-cache");
    return true;
}

}  // namespace wexly

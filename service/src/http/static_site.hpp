// Browser mode: the built client's files, the document shell for every other path, and the
// generated /wexly-config.js that hands the page its settings.
#pragma once

#include "http/http_message.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wexly {

// The shell loads only the site's own script, styles, fonts and images, and talks only to
// its own origin; no inline script, no frames, no plug-ins.
inline constexpr const char* kShellContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; frame-src 'none'; object-src 'none'; connect-src 'self'; "
    "img-src 'self' data:; base-uri 'none'; form-action 'self'";

class StaticSite {
public:
    // `private_files` (the database and its companions, the key file) are never served, even
    // when a careless setting puts them inside the root.
    // `config_script` is the body of /wexly-config.js.
    StaticSite(std::filesystem::path root, std::string config_script,
               const std::vector<std::filesystem::path>& private_files = {});

    // Answers a GET outside /api/. Returns false when there is nothing to serve (no shell).
    bool serve(const HttpRequest& request, HttpResponse& response) const;

    // The regular file inside the root that a decoded request path names, after following every
    // link; nothing for any path that leaves the root or names a private file.
    std::optional<std::filesystem::path> file_for(const std::string& request_path) const;

private:
    struct StoredCopy {
        std::filesystem::path path;
        std::string encoding;  // empty: the file itself
        bool has_copies;       // compressed copies exist, so the answer varies by Accept-Encoding
    };
    static StoredCopy stored_copy(const std::filesystem::path& file, const std::string& accept_encoding);
    bool send_file(const std::filesystem::path& file, const HttpRequest& request,
                   HttpResponse& response) const;

    std::filesystem::path root_;
    std::filesystem::path shell_;
    std::string config_script_;
    std::vector<std::filesystem::path> private_files_;
};

}  // namespace wexly

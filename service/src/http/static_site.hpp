// Browser mode: the built client's files, the document shell for every other path, and the
// generated /wexly-config.js that hands the page its settings.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <string>

namespace wexly {

struct ClientSettings {
    std::string api_key;
    std::string demo_email;
    std::string demo_password;
};

class StaticSite {
public:
    StaticSite(std::filesystem::path root, ClientSettings settings);

    // Answers a GET outside /api/. Returns false when there is nothing to serve (no shell).
    bool serve(const httplib::Request& request, httplib::Response& response) const;

    // The script body for /wexly-config.js; serviceUrl is the page's own origin.
    std::string config_script() const;

private:
    bool send_file(const std::filesystem::path& file, httplib::Response& response) const;

    std::filesystem::path root_;
    ClientSettings settings_;
};

}  // namespace wexly

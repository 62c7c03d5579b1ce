// Serving dist/ safely: no path may leave the root, unknown paths get the shell.
#include "http/static_site.hpp"

#include "errors.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace wexly {

namespace {

// Answers browser requests from a built site directory. serve() tries the config script first,
// then a file that file_for() accepts, and falls back to the shell. file_for() tests the path as
// text and again as a real location on disk, so both checks have to pass before anything is
// opened. send_file() then lets stored_copy() choose between the plain file and a compressed copy,
// and writes validators, status and body. serve() adds the caching headers last, because they
// depend on which route answered.
const char* content_type_for(const std::filesystem::path& file) {
    static const std::unordered_map<std::string, const char*> types = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".ico", "image/x-icon"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
        {".otf", "font/otf"},
        {".txt", "text/plain; charset=utf-8"},
        {".wasm", "application/wasm"}};
    auto found = types.find(file.extension().string());
    return found == types.end() ? "application/octet-stream" : found->second;
}

// Plain relative segments only: an empty segment ("//etc", or "/%2Fetc" once decoded) would
// make the join absolute, and "." or ".." would walk; none of them name a file of the site.
bool is_plain_relative(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return false;
    // The added slash makes getline yield a last empty segment for a path that ends in one: "a/"
    // becomes "a//", read as "a" and "", and is refused. Without it the trailing slash would go
    // unnoticed.
    std::istringstream segments(path + "/");
    std::string segment;
    while (std::getline(segments, segment, '/')) {
        if (segment.empty() || segment == "." || segment == "..") return false;
    }
    return true;
}

std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Compares whole path components, not characters, so "/srv/site-old/x" does not count as inside
// "/srv/site" although the text begins the same.
bool lies_within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    auto [stop, _] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return stop == outer.end();
}

// Weak resolution also takes a path whose last parts do not exist yet, which canonical() would
// report as an error.
std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code error;
    auto real = std::filesystem::weakly_canonical(path, error);
    return error ? std::filesystem::absolute(path, error) : real;
}

// Whether an Accept-Encoding list takes `coding`: named or "*", and not with q=0.
bool accepts_coding(const std::string& accept_encoding, std::string_view coding) {
    std::istringstream items(accept_encoding);
    std::string item;
    while (std::getline(items, item, ',')) {
        auto name_end = item.find(';');
        auto name = ascii_lower(trimmed(item.substr(0, name_end)));
        if (name != coding && name != "*") continue;
        if (name_end == std::string::npos) return true;
        auto parameter = ascii_lower(trimmed(item.substr(name_end + 1)));
        if (!parameter.starts_with("q=")) return true;
        auto weight = parameter.substr(2);
        // A weight made only of zeros and dots means refusal: "q=0.000" leaves nothing to find and
        // gives false, while "q=0.5" stops at the 5 and gives true.
        return weight.find_first_not_of("0.") != std::string::npos;
    }
    return false;
}

}  // namespace

StaticSite::StoredCopy StaticSite::stored_copy(const std::filesystem::path& file,
                                               const std::string& accept_encoding) {
    StoredCopy copy{file, "", false};
    // The build writes these copies beside the text files; the best one the client takes wins.
    for (const auto& [suffix, coding] : {std::pair{".br", "br"}, std::pair{".gz", "gzip"}}) {
        auto stored = std::filesystem::path(file.string() + suffix);
        std::error_code error;
        if (!std::filesystem::is_regular_file(stored, error)) continue;
        // Set even when the client takes neither coding, since the plain answer also depends on
        // the request header once a copy exists.
        copy.has_copies = true;
        if (copy.encoding.empty() && accepts_coding(accept_encoding, coding)) {
            copy.path = stored;
            copy.encoding = coding;
        }
    }
    return copy;
}

// root_ must stay declared before shell_, which is built from it. Root and private files are
// resolved here because file_for() compares them with fully resolved paths; an unresolved link in
// either would make those comparisons miss.
StaticSite::StaticSite(std::filesystem::path root, std::string config_script,
                       const std::vector<std::filesystem::path>& private_files)
    : root_(resolved(root)), shell_(root_ / "index.html"), config_script_(std::move(config_script)) {
    for (const auto& file : private_files) private_files_.push_back(resolved(file));
}

std::optional<std::filesystem::path> StaticSite::file_for(const std::string& request_path) const {
    // "/" alone names no file, so it ends up at the shell.
    if (request_path.size() < 2 || request_path.front() != '/') return std::nullopt;
    std::string relative = request_path.substr(1);
    if (!is_plain_relative(relative)) return std::nullopt;
    // Symbolic links are followed before the check, so a link that points out of the site fails.
    std::error_code error;
    auto real = std::filesystem::canonical(root_ / relative, error);
    if (error || !lies_within(real, root_) || !std::filesystem::is_regular_file(real, error))
        return std::nullopt;
    if (std::find(private_files_.begin(), private_files_.end(), real) != private_files_.end())
        return std::nullopt;
    return real;
}

bool StaticSite::send_file(const std::filesystem::path& file, const HttpRequest& request,
                           HttpResponse& response) const {
    auto copy = stored_copy(file, request.header("Accept-Encoding"));
    std::error_code error;
    auto size = std::filesystem::file_size(copy.path, error);
    auto modified = std::filesystem::last_write_time(copy.path, error);
    if (error) return false;
    // The coding is part of the tag, so the plain, br and gzip forms of one file never share a
    // validator: a 1200-byte br copy gets "1200-<time>-br", with size and time taken from the copy
    // itself.
    std::string tag = "\"" + std::to_string(size) + "-" +
                      std::to_string(modified.time_since_epoch().count()) +
                      (copy.encoding.empty() ? "" : "-" + copy.encoding) + "\"";
    if (copy.has_copies) response.set_header("Vary", "Accept-Encoding");
    response.set_header("ETag", tag);
    if (request.header("If-None-Match") == tag) {
        response.status = 304;
        return true;
    }
    std::ifstream in(copy.path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    response.status = 200;
    // The type comes from the requested file, not the copy: "app.js.br" would look up ".br" and go
    // out as application/octet-stream.
    response.set_content(content.str(), content_type_for(file));
    if (!copy.encoding.empty()) response.set_header("Content-Encoding", copy.encoding);
    return true;
}

bool StaticSite::serve(const HttpRequest& request, HttpResponse& response) const {
    // Tested before the disk lookup, so a file of the same name in the root cannot take the place
    // of the generated script.
    if (request.path == "/wexly-config.js") {
        // The script carries the API key: a page of another site must not be able to include it.
        if (request.header("Sec-Fetch-Site") == "cross-site")
            throw ApiError(403, "The config script is only served to this site's own pages");
        response.status = 200;
        response.set_header("Cache-Control", "no-store");
        response.set_content(config_script_, "text/javascript; charset=utf-8");
        return true;
    }
    auto file = file_for(request.path);
    // A direct request for /index.html resolves to the shell and is passed over here, so that it
    // gets the no-cache and policy headers below like every other shell answer.
    if (file && *file != shell_ && send_file(*file, request, response)) {
        // Browsers keep these for a year without asking again, so changed content under /assets/
        // needs a new file name. A missing asset falls through to the shell and does not get this
        // header.
        if (request.path.rfind("/assets/", 0) == 0)
            response.set_header("Cache-Control", "public, max-age=31536000, immutable");
        return true;
    }
    if (!send_file(shell_, request, response)) return false;
    response.set_header("Cache-Control", "no-cache");
    response.set_header("Content-Security-Policy", kShellContentSecurityPolicy);
    return true;
}

}  // namespace wexly

// Content tags for the API's reads: BLAKE2b of the body, so equal answers share a tag whoever asks.
#include "http/api_revalidation.hpp"

#include <sodium.h>

#include <array>

namespace wexly {

namespace {

std::string content_tag(const std::string& body) {
    std::array<unsigned char, 16> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(body.data()),
                       body.size(), nullptr, 0);
    std::array<char, 16 * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return "\"" + std::string(hex.data()) + "\"";
}

}  // namespace

void apply_revalidation(const HttpRequest& request, HttpResponse& response) {
    if ((request.method != "GET" && request.method != "HEAD") || response.status != 200 || response.stream)
        return;
    // Private: a shared cache never keeps one user's records; no-cache: the client asks every time;
    // Vary: an answer kept for one session is never offered to another.
    response.set_header("Cache-Control", "private, no-cache");
    response.set_header("Vary", "Authorization");
    auto tag = content_tag(response.body);
    response.set_header("ETag", tag);
    if (request.header("If-None-Match") == tag) {
        response.status = 304;
        response.body.clear();
    }
}

}  // namespace wexly

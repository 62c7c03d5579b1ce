// Tags for the API's reads: BLAKE2b of the body, so equal answers share a tag whoever asks; for
// listings, a keyed BLAKE2b of who asks, what and at which revision.
#include "http/api_revalidation.hpp"

#include <sodium.h>

#include <array>
#include <string_view>

namespace wexly {

namespace {

constexpr std::size_t kTagBytes = 16;

std::string quoted_hex(const std::array<unsigned char, kTagBytes>& digest) {
    std::array<char, kTagBytes * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return "\"" + std::string(hex.data()) + "\"";
}

std::string content_tag(const std::string& body) {
    std::array<unsigned char, kTagBytes> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(body.data()),
                       body.size(), nullptr, 0);
    return quoted_hex(digest);
}

// Each part with its length first, so that no two different lists of parts hash the same text.
class TagHash {
public:
    explicit TagHash(const ListingTagKey& key) {
        static_assert(sizeof(ListingTagKey) == crypto_generichash_KEYBYTES);
        crypto_generichash_init(&state_, key.data(), key.size(), kTagBytes);
    }
    TagHash& add(std::string_view part) {
        std::string length = std::to_string(part.size()) + ":";
        update(length);
        update(part);
        return *this;
    }
    std::string finish() {
        std::array<unsigned char, kTagBytes> digest{};
        crypto_generichash_final(&state_, digest.data(), digest.size());
        return quoted_hex(digest);
    }

private:
    void update(std::string_view bytes) {
        crypto_generichash_update(&state_, reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size());
    }
    crypto_generichash_state state_{};
};

bool is_read(const HttpRequest& request) { return request.method == "GET" || request.method == "HEAD"; }

void mark_private(HttpResponse& response, const std::string& tag) {
    // Private: a shared cache never keeps one user's records; no-cache: the client asks every time;
    // Vary: an answer kept for one session is never offered to another.
    response.set_header("Cache-Control", "private, no-cache");
    response.set_header("Vary", "Authorization");
    response.set_header("ETag", tag);
}

}  // namespace

ListingTagKey fresh_listing_tag_key() {
    ListingTagKey key{};
    randombytes_buf(key.data(), key.size());
    return key;
}

std::string listing_tag(const ListingTagKey& key, const std::string& request_key, const std::string& user_id,
                        std::int64_t revision) {
    return TagHash(key).add(user_id).add(std::to_string(revision)).add(request_key).finish();
}

bool answer_if_unchanged(const HttpRequest& request, const std::string& tag, HttpResponse& response) {
    if (!is_read(request) || request.header("If-None-Match") != tag) return false;
    mark_private(response, tag);
    response.status = 304;
    response.clear_body();
    return true;
}

void apply_revalidation(const HttpRequest& request, HttpResponse& response,
                        const std::optional<std::string>& known_tag) {
    if (!is_read(request) || response.status != 200 || response.stream) return;
    // A single record is tagged by its revision (see reply_record), which a later write may name.
    auto tag = known_tag                     ? *known_tag
               : response.has_header("ETag") ? response.header("ETag")
                                             : content_tag(response.content());
    if (!answer_if_unchanged(request, tag, response)) mark_private(response, tag);
}

}  // namespace wexly

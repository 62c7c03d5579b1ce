// Answers to reads of the API carry a tag: a client that already holds the same answer gets 304
// without the body, and nothing but the asking client keeps a copy.
#pragma once

#include "http/http_message.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace wexly {

// Drawn at each start of the service and mixed into every listing tag, so that tags of one run
// never match another run's: answers from an older build or a restored database are never taken
// for current ones.
using ListingTagKey = std::array<unsigned char, 32>;
ListingTagKey fresh_listing_tag_key();

// The tag of a listing of one user's records as `request_key` names it (see listing_request_key),
// at that user's `revision`. It is known before the listing is read, so an unchanged listing costs
// no reading at all.
std::string listing_tag(const ListingTagKey& key, const std::string& request_key, const std::string& user_id,
                        std::int64_t revision);

// Answers 304 when the client holds the answer tagged `tag`; true when it did.
bool answer_if_unchanged(const HttpRequest& request, const std::string& tag, HttpResponse& response);

// Tags the answer to a read: with `known_tag` when given (taken before the answer was built, so a
// write meanwhile makes it stale rather than the answer), else by its content.
void apply_revalidation(const HttpRequest& request, HttpResponse& response,
                        const std::optional<std::string>& known_tag = std::nullopt);

}  // namespace wexly

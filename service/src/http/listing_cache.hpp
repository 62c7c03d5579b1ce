// Rendered listings, kept while they are being asked for: a board that many windows reload again
// and again is built once per change instead of once per request. An answer is served only to the
// user it was built for, for the same path and query, at the same revision of that user's records.
#pragma once

#include "http/http_message.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace wexly {

struct KeptListing {
    std::string content_type;
    std::string body;
};

struct ListingCacheLimits {
    std::size_t most_bytes = 16 * 1024 * 1024;
    std::size_t most_entries = 1024;
    // An answer nobody asked for in this long goes at the next sweep, so that the service is back
    // at its idle size soon after a crowd leaves.
    std::chrono::milliseconds idle{1000};
};

class ListingCache {
public:
    using Answer = std::shared_ptr<const KeptListing>;

    explicit ListingCache(ListingCacheLimits limits = {});

    // The answer kept for this user and request at exactly this revision, if any.
    Answer find(const std::string& user_id, const std::string& request_key, std::int64_t revision);
    // Keeps `answer`, built at `revision` or later, in place of any older one for the same request;
    // the least recently asked for go first when the limits are reached.
    void keep(const std::string& user_id, const std::string& request_key, std::int64_t revision,
              Answer answer);
    // Drops every answer not asked for within the idle time.
    void drop_idle();

    std::size_t bytes() const;
    std::size_t size() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        std::string index_key;
        std::int64_t revision;
        Answer answer;
        std::size_t bytes;
        Clock::time_point used;
    };
    using Entries = std::list<Entry>;  // most recently asked for first

    void erase_locked(Entries::iterator entry);

    const ListingCacheLimits limits_;
    mutable std::mutex mutex_;
    Entries entries_;
    std::unordered_map<std::string, Entries::iterator> index_;
    std::size_t bytes_ = 0;
};

// Names what a listing request asks for: its decoded path and query parameters, each part
// preceded by its length, so that no two different requests share a name.
std::string listing_request_key(const HttpRequest& request);

}  // namespace wexly

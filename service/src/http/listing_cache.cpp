// One list in order of use and an index over it, under one lock: finding an answer is a hash
// look-up and a reference count, so the lock is never held for long.
#include "http/listing_cache.hpp"

namespace wexly {

namespace {

// What an entry costs beyond its texts: the list node, the index slot, the shared block.
constexpr std::size_t kEntryOverhead = 256;

void add_part(std::string& out, std::string_view part) {
    out += std::to_string(part.size());
    out += ':';
    out += part;
}

// The user's id with its length first, so that no user's id and request key run into another's.
std::string index_key_of(const std::string& user_id, const std::string& request_key) {
    std::string key;
    key.reserve(user_id.size() + request_key.size() + 8);
    add_part(key, user_id);
    key += request_key;
    return key;
}

}  // namespace

std::string listing_request_key(const HttpRequest& request) {
    std::string key;
    add_part(key, request.path);
    for (const auto& [name, value] : request.query) {
        add_part(key, name);
        add_part(key, value);
    }
    return key;
}

ListingCache::ListingCache(ListingCacheLimits limits) : limits_(limits) {}

ListingCache::Answer ListingCache::find(const std::string& user_id, const std::string& request_key,
                                        std::int64_t revision) {
    auto key = index_key_of(user_id, request_key);
    std::lock_guard lock(mutex_);
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    auto entry = found->second;
    if (entry->revision != revision) {
        // Built before the user's last write: never served again.
        if (entry->revision < revision) erase_locked(entry);
        return nullptr;
    }
    entry->used = Clock::now();
    entries_.splice(entries_.begin(), entries_, entry);
    return entry->answer;
}

void ListingCache::keep(const std::string& user_id, const std::string& request_key, std::int64_t revision,
                        Answer answer) {
    if (!answer) return;
    auto key = index_key_of(user_id, request_key);
    const std::size_t bytes = key.size() + answer->body.size() + answer->content_type.size() + kEntryOverhead;
    // One answer may take a quarter of the room at most, so a few large ones cannot crowd out the rest.
    if (bytes > limits_.most_bytes / 4 || limits_.most_entries == 0) return;
    std::lock_guard lock(mutex_);
    if (auto found = index_.find(key); found != index_.end()) {
        // A request that read an older revision finished last: the newer answer stays.
        if (found->second->revision > revision) return;
        erase_locked(found->second);
    }
    while (!entries_.empty() &&
           (bytes_ + bytes > limits_.most_bytes || entries_.size() >= limits_.most_entries))
        erase_locked(std::prev(entries_.end()));
    entries_.push_front(Entry{key, revision, std::move(answer), bytes, Clock::now()});
    index_.emplace(std::move(key), entries_.begin());
    bytes_ += bytes;
}

void ListingCache::drop_idle() {
    std::lock_guard lock(mutex_);
    const auto unused_since = Clock::now() - limits_.idle;
    while (!entries_.empty() && entries_.back().used <= unused_since) erase_locked(std::prev(entries_.end()));
}

std::size_t ListingCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::size_t ListingCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void ListingCache::erase_locked(Entries::iterator entry) {
    bytes_ -= entry->bytes;
    index_.erase(entry->index_key);
    entries_.erase(entry);
}

}  // namespace wexly

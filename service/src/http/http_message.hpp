// The service's own request and answer types: what handlers and middleware see, whatever
// carries the bytes on the wire.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wexly {

// Header fields in arrival order; names compare without regard to case.
class HeaderFields {
public:
    void add(std::string name, std::string value);
    // Replaces every field of that name.
    void set(std::string name, std::string value);
    bool has(std::string_view name) const;
    // The first value of the field, or "" when absent.
    std::string get(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& all() const { return fields_; }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

struct HttpRequest {
    std::string method;
    std::string path;                               // percent-decoded, without the query
    std::multimap<std::string, std::string> query;  // decoded names and values
    HeaderFields headers;
    std::string body;
    std::string client_address;  // the peer's IP address as text
    std::chrono::steady_clock::time_point received_at{};

    std::string header(std::string_view name) const { return headers.get(name); }
    bool has_param(const std::string& name) const { return query.count(name) > 0; }
    std::string param(const std::string& name) const;
};

struct EventStreamSource;

struct HttpResponse {
    int status = 200;
    HeaderFields headers;
    std::string body;
    // A body that other answers share (a kept listing), sent in place of `body` without a copy.
    std::shared_ptr<const std::string> shared_body;
    // Set for an answer that is sent as server-sent events while they are produced.
    std::shared_ptr<EventStreamSource> stream;

    void set_content(std::string content, std::string_view content_type);
    void share_content(std::shared_ptr<const std::string> content, std::string_view content_type);
    // The body to send, whichever member holds it.
    const std::string& content() const { return shared_body ? *shared_body : body; }
    void clear_body() {
        body.clear();
        shared_body.reset();
    }
    void set_header(std::string name, std::string value) { headers.set(std::move(name), std::move(value)); }
    std::string header(std::string_view name) const { return headers.get(name); }
    bool has_header(std::string_view name) const { return headers.has(name); }
};

// Header names, schemes and codings compare without regard to ASCII case.
std::string ascii_lower(std::string_view text);

// "%2F" and friends decoded; in a query, "+" is a space too. Malformed escapes stay as written.
std::string percent_decode(std::string_view text, bool plus_is_space);

// Splits a request target into its decoded path and query parameters.
void parse_target(std::string_view target, HttpRequest& request);

}  // namespace wexly

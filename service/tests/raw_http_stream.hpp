// A bare HTTP/1.1 client over a loopback socket, for tests that must see a streamed
// answer while it is still arriving (library clients hand over the body at the end).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace wexly::testing {

class RawHttpStream {
public:
    // `source` picks the loopback address the connection comes from (any 127.x.y.z), so one
    // test can play several clients.
    explicit RawHttpStream(int port, const char* source = nullptr) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ < 0) throw std::runtime_error("socket failed");
        // A stuck server fails the test instead of hanging it; generous, as a loaded machine
        // may take seconds for the slow password hashes of sign-in tests.
        timeval timeout{30, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        if (source) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            if (::inet_pton(AF_INET, source, &local.sin_addr) != 1 ||
                ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
                ::close(fd_);
                throw std::runtime_error("bind to the source address failed");
            }
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd_);
            throw std::runtime_error("connect failed");
        }
    }
    ~RawHttpStream() { close(); }
    RawHttpStream(const RawHttpStream&) = delete;
    RawHttpStream& operator=(const RawHttpStream&) = delete;

    // Sends a POST with a JSON body; `headers` are extra "Name: value\r\n" lines.
    void post(const std::string& target, const std::string& headers, const std::string& body) {
        std::string request = "POST " + target +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + headers +
                              "Content-Length: " + std::to_string(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body;
        send(request);
    }

    // Sends a GET for `target` exactly as written (no normalising), closing after the answer.
    void get(const std::string& target, const std::string& headers = "") {
        send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "Connection: close\r\n\r\n");
    }

    // Sends raw bytes; false once the peer has closed or reset the connection.
    bool send(std::string_view bytes) {
        while (!bytes.empty()) {
            auto n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Reads until `marker` has arrived (true) or the peer closed / timed out (false).
    bool read_until(std::string_view marker) {
        while (received_.find(marker) == std::string::npos) {
            if (!read_some()) return false;
        }
        return true;
    }

    // Reads what arrives next; false once the peer has closed or the read timed out.
    bool read_more() { return read_some(); }

    // Reads until the peer closes the connection.
    void read_to_end() {
        while (read_some()) {
        }
    }

    const std::string& received() const { return received_; }
    // The status code of the answer received so far, 0 before its first line.
    int status() const {
        if (received_.size() < 12 || !received_.starts_with("HTTP/1.1 ")) return 0;
        return std::stoi(received_.substr(9, 3));
    }

    // True once the peer has closed or reset the connection; never waits.
    bool peer_closed() {
        char byte;
        auto n = ::recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    bool read_some() {
        char buffer[4096];
        auto n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        received_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int fd_ = -1;
    std::string received_;
};

// The status code and body of the first answer in `raw` (an answer with Content-Length or
// one that ends when the connection closes); status 0 when no head has arrived.
struct RawAnswer {
    int status = 0;
    std::string head;
    std::string body;
};

inline RawAnswer first_answer(const std::string& raw) {
    RawAnswer answer;
    auto head_end = raw.find("\r\n\r\n");
    if (head_end == std::string::npos || raw.size() < 12) return answer;
    answer.status = std::stoi(raw.substr(9, 3));
    answer.head = raw.substr(0, head_end);
    answer.body = raw.substr(head_end + 4);
    std::string lower = answer.head;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (auto at = lower.find("content-length: "); at != std::string::npos)
        answer.body.resize(std::min(answer.body.size(), std::stoul(lower.substr(at + 16))));
    return answer;
}

// The chunks of a chunked body, without their size lines.
inline std::vector<std::string> chunks_of(std::string_view body) {
    std::vector<std::string> chunks;
    while (!body.empty()) {
        auto line_end = body.find("\r\n");
        if (line_end == std::string_view::npos) break;
        auto size = std::stoul(std::string(body.substr(0, line_end)), nullptr, 16);
        if (size == 0) break;
        chunks.emplace_back(body.substr(line_end + 2, size));
        body.remove_prefix(std::min(body.size(), line_end + 2 + size + 2));
    }
    return chunks;
}

// Joins the chunks of a chunked body.
inline std::string dechunk(std::string_view body) {
    std::string out;
    for (const auto& chunk : chunks_of(body)) out += chunk;
    return out;
}

// The payloads of an event stream's body, each checked to be one "data: " line
// followed by a blank line; anything else in the body becomes a payload "<bad frame>".
inline std::vector<std::string> sse_payloads(std::string_view body) {
    std::vector<std::string> payloads;
    while (!body.empty()) {
        auto end = body.find("\n\n");
        auto frame = body.substr(0, end);
        bool good = end != std::string_view::npos && frame.starts_with("data: ") &&
                    frame.find('\n') == std::string_view::npos;
        payloads.push_back(good ? std::string(frame.substr(6)) : "<bad frame>");
        if (end == std::string_view::npos) break;
        body.remove_prefix(end + 2);
    }
    return payloads;
}

}  // namespace wexly::testing

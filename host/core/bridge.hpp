// The native command bridge: permission check, lookup by name, and one reply per call.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "wexly/bounded_json.hpp"

namespace wexly {

// A message is refused before it is parsed when it is larger, and while it is parsed when it nests deeper;
// the commands take a few flat texts.
inline constexpr JsonLimits kBridgeMessageLimits{.max_bytes = 4 * 1024 * 1024, .max_depth = 32};

// Exactly one of: a JSON value that resolves the page's promise, or an error text that rejects it.
struct BridgeReply {
    bool ok = false;
    nlohmann::json value;
    std::string error;

    static BridgeReply success(nlohmann::json value) { return {true, std::move(value), {}}; }
    static BridgeReply failure(std::string error) { return {false, nullptr, std::move(error)}; }
};

using ReplyFn = std::function<void(BridgeReply)>;

struct BridgeCall {
    std::string window_label;
    std::string origin;  // of the page that called, e.g. "wexly://localhost"
    std::string command;
    nlohmann::json args;
};

// Which window, which page origin, and which commands the page may call.
struct PermissionRules {
    std::string window_label;
    std::string origin;
    std::set<std::string, std::less<>> granted_commands;
};

class CommandBridge {
public:
    // A handler replies exactly once, now or later.
    using Handler = std::function<void(const nlohmann::json& args, ReplyFn reply)>;

    explicit CommandBridge(PermissionRules rules);

    void add(std::string command, Handler handler);

    // Replies exactly once, with a failure for refused or unknown calls.
    void dispatch(const BridgeCall& call, ReplyFn reply) const;

    // The page's raw message: {"command": "...", "args": {...}}. The sender is checked before the text is
    // read; malformed, oversized or deeply nested messages get a failure.
    void dispatch_message(const std::string& window_label, const std::string& origin,
                          const std::string& message, ReplyFn reply) const;

private:
    // The refusal text when the window or the page may not call at all.
    std::optional<std::string> sender_problem(const std::string& window_label,
                                              const std::string& origin) const;

    PermissionRules rules_;
    std::map<std::string, Handler, std::less<>> handlers_;
};

// The argument error every command uses, naming the argument and the command.
std::string argument_error(std::string_view command, std::string_view argument, std::string_view expected);

}  // namespace wexly

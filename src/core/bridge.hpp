// The native command bridge: permission check, lookup by name, and one reply per call.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace wexly {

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

  // The page's raw message: {"command": "...", "args": {...}}. Malformed messages get a failure.
  void dispatch_message(const std::string& window_label, const std::string& origin, const std::string& message,
                        ReplyFn reply) const;

 private:
  PermissionRules rules_;
  std::map<std::string, Handler, std::less<>> handlers_;
};

// The argument error every command uses, naming the argument and the command.
std::string argument_error(std::string_view command, std::string_view argument, std::string_view expected);

}  // namespace wexly

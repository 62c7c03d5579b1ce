// The native command bridge: permission check, lookup by name, and one reply per call.
#include "core/bridge.hpp"

namespace wexly {

CommandBridge::CommandBridge(PermissionRules rules) : rules_(std::move(rules)) {}

void CommandBridge::add(std::string command, Handler handler) {
  // Adding a command again replaces its handler. Registering does not permit it: the rules must
  // grant the name as well.
  handlers_.insert_or_assign(std::move(command), std::move(handler));
}

void CommandBridge::dispatch(const BridgeCall& call, ReplyFn reply) const {
  if (call.window_label != rules_.window_label) {
    return reply(BridgeReply::failure("command " + call.command + " not allowed from window \"" +
                                      call.window_label + "\""));
  }
  if (call.origin != rules_.origin) {
    return reply(BridgeReply::failure("command " + call.command + " not allowed from origin \"" + call.origin + "\""));
  }
  // The lookup comes before the grant check, so a granted name without a handler is reported as
  // not found.
  const auto handler = handlers_.find(call.command);
  if (handler == handlers_.end()) return reply(BridgeReply::failure("command " + call.command + " not found"));
  if (!rules_.granted_commands.contains(call.command)) {
    return reply(BridgeReply::failure("command " + call.command + " not allowed by the permission rules"));
  }
  if (!call.args.is_object()) return reply(BridgeReply::failure("command " + call.command + ": args must be an object"));
  try {
    // `reply` is passed as a copy and not moved, because the catch below may still need it. A
    // handler must not throw once it has replied, or the caller would get a second reply.
    handler->second(call.args, reply);
  } catch (const std::exception& error) {
    reply(BridgeReply::failure("command " + call.command + " failed: " + error.what()));
  }
}

void CommandBridge::dispatch_message(const std::string& window_label, const std::string& origin,
                                     const std::string& message, ReplyFn reply) const {
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
  const auto parsed = nlohmann::json::parse(message, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("command") ||
      !parsed["command"].is_string()) {
    return reply(BridgeReply::failure("malformed bridge message"));
  }
  // Absent or null args become an empty object. Other types, such as an array, pass through and
  // are refused by dispatch().
  const auto args = parsed.value("args", nlohmann::json::object());
  dispatch(BridgeCall{window_label, origin, parsed["command"].get<std::string>(),
                      args.is_null() ? nlohmann::json::object() : args},
           std::move(reply));
}

std::string argument_error(std::string_view command, std::string_view argument, std::string_view expected) {
  // For example: invalid args `path` for command `open`: expected a string.
  return "invalid args `" + std::string(argument) + "` for command `" + std::string(command) + "`: " +
         std::string(expected);
}

}  // namespace wexly

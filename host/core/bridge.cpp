// The native command bridge: permission check, lookup by name, and one reply per call.
#include "core/bridge.hpp"

namespace wexly {

// Takes a page's message through sender check, bounded parsing and dispatch to the handler
// registered under the command's name. dispatch_message turns the raw text into a BridgeCall and
// passes it to dispatch, which applies the remaining rules. Each refusal returns right after its
// reply, so a refused call reaches no handler. Commands have to be added before they are called,
// and granted in the rules as well.
CommandBridge::CommandBridge(PermissionRules rules) : rules_(std::move(rules)) {}

void CommandBridge::add(std::string command, Handler handler) {
    // Adding a name again replaces its earlier handler.
    handlers_.insert_or_assign(std::move(command), std::move(handler));
}

std::optional<std::string> CommandBridge::sender_problem(const std::string& window_label,
                                                         const std::string& origin) const {
    if (window_label != rules_.window_label) return "not allowed from window \"" + window_label + "\"";
    if (origin != rules_.origin) return "not allowed from origin \"" + origin + "\"";
    return std::nullopt;
}

void CommandBridge::dispatch(const BridgeCall& call, ReplyFn reply) const {
    if (const auto problem = sender_problem(call.window_label, call.origin)) {
        return reply(BridgeReply::failure("command " + call.command + " " + *problem));
    }
    const auto handler = handlers_.find(call.command);
    if (handler == handlers_.end())
        return reply(BridgeReply::failure("command " + call.command + " not found"));
    // Being registered is not enough: a known command without a grant stops here.
    if (!rules_.granted_commands.contains(call.command)) {
        return reply(
            BridgeReply::failure("command " + call.command + " not allowed by the permission rules"));
    }
    if (!call.args.is_object()) {
        return reply(BridgeReply::failure("command " + call.command + ": args must be an object"));
    }
    try {
        // The handler gets a copy of reply, because the catch block still needs it if the handler
        // throws.
        handler->second(call.args, reply);
    } catch (const std::exception& error) {
        reply(BridgeReply::failure("command " + call.command + " failed: " + error.what()));
    }
}

void CommandBridge::dispatch_message(const std::string& window_label, const std::string& origin,
                                     const std::string& message, ReplyFn reply) const {
    // Checked before parsing, so a wrong window or origin costs no work on its text; dispatch
    // checks again for direct callers.
    if (const auto problem = sender_problem(window_label, origin)) {
        return reply(BridgeReply::failure("bridge call " + *problem));
    }
    auto parsed = parse_bounded_json(message, kBridgeMessageLimits);
    if (auto* refusal = std::get_if<std::string>(&parsed)) {
        return reply(BridgeReply::failure("malformed bridge message: " + *refusal));
    }
    auto& object = std::get<nlohmann::json>(parsed);
    if (!object.is_object() || !object.contains("command") || !object["command"].is_string()) {
        return reply(BridgeReply::failure("malformed bridge message"));
    }
    // Arguments start as an empty object, so a message with absent or null "args" still passes the
    // object check in dispatch.
    BridgeCall call{window_label, origin, object["command"].get<std::string>(), nlohmann::json::object()};
    // Moved, never copied: the arguments are the bulk of the message.
    if (const auto args = object.find("args"); args != object.end() && !args->is_null()) {
        call.args = std::move(*args);
    }
    dispatch(call, std::move(reply));
}

std::string argument_error(std::string_view command, std::string_view argument, std::string_view expected) {
    return "invalid args `" + std::string(argument) + "` for command `" + std::string(command) +
           "`: " + std::string(expected);
}

}  // namespace wexly

// The commands the host answers: greet, the session-token credential commands, the opener, saving a file
// and saving a download.
#include "core/host_commands.hpp"

#include "core/identity.hpp"
#include "core/url_policy.hpp"

namespace wexly {

namespace {

// The text argument `name` of `command`, or a failure reply already sent.
std::optional<std::string> text_argument(const nlohmann::json& args, std::string_view command,
                                         const char* name, const ReplyFn& reply) {
    const auto it = args.find(name);
    if (it == args.end()) {
        reply(
            BridgeReply::failure(argument_error(command, name, "missing required key " + std::string(name))));
        return std::nullopt;
    }
    if (!it->is_string()) {
        reply(BridgeReply::failure(
            argument_error(command, name, "expected a string, got " + std::string(it->type_name()))));
        return std::nullopt;
    }
    return it->get<std::string>();
}

// The credential commands hold one secret only: the session token.
std::optional<std::string> token_key(const nlohmann::json& args, std::string_view command,
                                     const ReplyFn& reply) {
    auto key = text_argument(args, command, "key", reply);
    if (key && *key != kTokenKey) {
        reply(BridgeReply::failure(
            argument_error(command, "key", "only \"" + std::string(kTokenKey) + "\" is stored")));
        return std::nullopt;
    }
    return key;
}

// The stores take C strings, so a NUL would silently cut the value short.
std::optional<std::string> credential_value_problem(const std::string& value) {
    if (value.size() > kMaxCredentialBytes)
        return "longer than " + std::to_string(kMaxCredentialBytes) + " bytes";
    if (value.find('\0') != std::string::npos) return std::string("holds a NUL character");
    return std::nullopt;
}

// The suggested file name of a saving command, checked, or a failure reply already sent.
std::optional<std::string> save_name(const nlohmann::json& args, std::string_view command,
                                     const ReplyFn& reply) {
    auto name = text_argument(args, command, "name", reply);
    if (!name) return std::nullopt;
    if (const auto problem = save_name_problem(*name)) {
        reply(BridgeReply::failure(argument_error(command, "name", *problem)));
        return std::nullopt;
    }
    return name;
}

// A saving command's reply: true once written, false when the person cancelled, or the failure.
FileSaver::Done reply_with_outcome(std::string_view command, ReplyFn reply) {
    return [command = std::string(command), reply = std::move(reply)](FileSaver::Outcome outcome) {
        if (outcome.error) return reply(BridgeReply::failure(command + ": " + *outcome.error));
        reply(BridgeReply::success(outcome.saved));
    };
}

BridgeReply null_or_error(const CredentialStore::Error& error) {
    return error ? BridgeReply::failure(*error) : BridgeReply::success(nullptr);
}

}  // namespace

std::string greet(std::string_view name) {
    return "Hello, " + std::string(name) + "! You've been greeted from C++!";
}

std::optional<std::string> open_with_system(UrlOpener& opener, LaunchGate& gate, const std::string& url) {
    if (const auto problem = openable_url_problem(url)) return *problem;
    if (!gate.try_launch(LaunchGate::Clock::now())) {
        return std::string("addresses are opened only right after a click or key press in the window");
    }
    return opener.open(url);
}

PermissionRules host_permission_rules() {
    return PermissionRules{
        .window_label = std::string(kMainWindow.label),
        .origin = std::string(kAppOrigin),
        .granted_commands = {"greet", "credential_get", "credential_set", "credential_delete", "open_url",
                             "save_file", "download_file"},
    };
}

void add_host_commands(CommandBridge& bridge, CredentialStore& credentials, UrlOpener& opener,
                       LaunchGate& gate, FileSaver& saver, FileDownloader& downloader) {
    bridge.add("greet", [](const nlohmann::json& args, ReplyFn reply) {
        if (const auto name = text_argument(args, "greet", "name", reply))
            reply(BridgeReply::success(greet(*name)));
    });

    bridge.add("credential_get", [&credentials](const nlohmann::json& args, ReplyFn reply) {
        const auto key = token_key(args, "credential_get", reply);
        if (!key) return;
        credentials.get(*key, [reply](CredentialStore::Error error, std::optional<std::string> value) {
            if (error) return reply(BridgeReply::failure(*error));
            reply(BridgeReply::success(value ? nlohmann::json(*value) : nlohmann::json(nullptr)));
        });
    });

    bridge.add("credential_set", [&credentials](const nlohmann::json& args, ReplyFn reply) {
        const auto key = token_key(args, "credential_set", reply);
        if (!key) return;
        const auto value = text_argument(args, "credential_set", "value", reply);
        if (!value) return;
        if (const auto problem = credential_value_problem(*value)) {
            return reply(BridgeReply::failure(argument_error("credential_set", "value", *problem)));
        }
        credentials.set(*key, *value, [reply](CredentialStore::Error error) { reply(null_or_error(error)); });
    });

    bridge.add("credential_delete", [&credentials](const nlohmann::json& args, ReplyFn reply) {
        const auto key = token_key(args, "credential_delete", reply);
        if (!key) return;
        credentials.remove(*key, [reply](CredentialStore::Error error) { reply(null_or_error(error)); });
    });

    bridge.add("open_url", [&opener, &gate](const nlohmann::json& args, ReplyFn reply) {
        const auto url = text_argument(args, "open_url", "url", reply);
        if (!url) return;
        if (const auto error = open_with_system(opener, gate, *url)) {
            return reply(BridgeReply::failure("open_url: " + *error));
        }
        reply(BridgeReply::success(nullptr));
    });

    // Resolves true once written, false when the person cancelled the dialog.
    bridge.add("save_file", [&saver](const nlohmann::json& args, ReplyFn reply) {
        const auto name = save_name(args, "save_file", reply);
        if (!name) return;
        const auto content = text_argument(args, "save_file", "content", reply);
        if (!content) return;
        if (content->size() > kMaxSaveBytes) {
            return reply(BridgeReply::failure(argument_error(
                "save_file", "content", "longer than " + std::to_string(kMaxSaveBytes) + " bytes")));
        }
        saver.save(*name, *content, reply_with_outcome("save_file", reply));
    });

    // Resolves true once written, false when the person cancelled the dialog: for data of any size the
    // page holds as an object address (an export), which would not fit in a bridge message.
    bridge.add("download_file", [&downloader](const nlohmann::json& args, ReplyFn reply) {
        const auto url = text_argument(args, "download_file", "url", reply);
        if (!url) return;
        if (const auto problem = download_url_problem(*url)) {
            return reply(BridgeReply::failure(argument_error("download_file", "url", *problem)));
        }
        const auto name = save_name(args, "download_file", reply);
        if (!name) return;
        downloader.download(*url, *name, reply_with_outcome("download_file", reply));
    });
}

}  // namespace wexly

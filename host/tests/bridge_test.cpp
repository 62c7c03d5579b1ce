// The command bridge as the page sees it: permissions, message limits, greet, the credential commands, the
// opener with its launch gate, and saving a file or a download through the save dialog.
#include <gtest/gtest.h>

#include "core/bridge.hpp"
#include "core/host_commands.hpp"
#include "core/identity.hpp"
#include "core/launch_gate.hpp"
#include "core/url_policy.hpp"

namespace wexly {
namespace {

using nlohmann::json;

class RecordingOpener final : public UrlOpener {
public:
    std::optional<std::string> open(const std::string& url) override {
        opened.push_back(url);
        return std::nullopt;
    }
    std::vector<std::string> opened;
};

// Stands in for the save dialog: records what it was asked to save and answers as told.
class RecordingSaver final : public FileSaver {
public:
    void save(const std::string& name, const std::string& content, Done done) override {
        asked.push_back({name, content});
        done(answer);
    }
    std::vector<std::pair<std::string, std::string>> asked;
    Outcome answer{true, std::nullopt};
};

// Stands in for the engine's downloads: records the addresses and names it was given, answers as told.
class RecordingDownloader final : public FileDownloader {
public:
    void download(const std::string& url, const std::string& name, Done done) override {
        asked.push_back({url, name});
        done(answer);
    }
    std::vector<std::pair<std::string, std::string>> asked;
    FileSaver::Outcome answer{true, std::nullopt};
};

class BridgeTest : public testing::Test {
protected:
    BridgeTest() { add_host_commands(bridge_, credentials_, opener_, gate_, saver_, downloader_); }

    // A click in the window just now, which lets one address through to the system.
    void click() { gate_.note_user_input(LaunchGate::Clock::now()); }

    BridgeReply message(const std::string& text, std::string origin = std::string(kAppOrigin)) {
        std::vector<BridgeReply> replies;
        bridge_.dispatch_message("main", origin, text,
                                 [&](BridgeReply reply) { replies.push_back(std::move(reply)); });
        EXPECT_EQ(replies.size(), 1u) << "every message gets exactly one reply";
        return replies.empty() ? BridgeReply::failure("no reply") : replies.front();
    }

    BridgeReply call(const std::string& command, json args, std::string window = "main",
                     std::string origin = std::string(kAppOrigin)) {
        std::vector<BridgeReply> replies;
        bridge_.dispatch({std::move(window), std::move(origin), command, std::move(args)},
                         [&](BridgeReply reply) { replies.push_back(std::move(reply)); });
        EXPECT_EQ(replies.size(), 1u) << "every call gets exactly one reply";
        return replies.empty() ? BridgeReply::failure("no reply") : replies.front();
    }

    MemoryCredentialStore credentials_;
    RecordingOpener opener_;
    LaunchGate gate_;
    RecordingSaver saver_;
    RecordingDownloader downloader_;
    CommandBridge bridge_{host_permission_rules()};
};

struct CallCase {
    const char* name;
    const char* command;
    json args;
    const char* window;
    const char* origin;
    bool ok;
    json value;         // when ok
    const char* error;  // when not ok: a part of the error text
};

class BridgeCallTest : public BridgeTest, public testing::WithParamInterface<CallCase> {};

TEST_P(BridgeCallTest, RepliesAsExpected) {
    const auto& c = GetParam();
    const auto reply = call(c.command, c.args, c.window, c.origin);
    EXPECT_EQ(reply.ok, c.ok) << reply.error;
    if (c.ok) {
        EXPECT_EQ(reply.value, c.value);
    } else {
        EXPECT_NE(reply.error.find(c.error), std::string::npos) << reply.error;
    }
}

const char* kMain = "main";
const char* kOrigin = "wexly://localhost";

INSTANTIATE_TEST_SUITE_P(
    Calls, BridgeCallTest,
    testing::Values(CallCase{"greet_with_name",
                             "greet",
                             {{"name", "Ada"}},
                             kMain,
                             kOrigin,
                             true,
                             "Hello, Ada! You've been greeted from C++!",
                             ""},
                    CallCase{"greet_empty_name",
                             "greet",
                             {{"name", ""}},
                             kMain,
                             kOrigin,
                             true,
                             "Hello, ! You've been greeted from C++!",
                             ""},
                    CallCase{"greet_keeps_name_unchanged",
                             "greet",
                             {{"name", " <b>Zoë</b> "}},
                             kMain,
                             kOrigin,
                             true,
                             "Hello,  <b>Zoë</b> ! You've been greeted from C++!",
                             ""},
                    CallCase{"greet_without_name", "greet", json::object(), kMain, kOrigin, false, nullptr,
                             "invalid args `name` for command `greet`"},
                    CallCase{"greet_number_name",
                             "greet",
                             {{"name", 7}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "invalid args `name` for command `greet`"},
                    CallCase{"greet_args_not_object", "greet", json::array({"Ada"}), kMain, kOrigin, false,
                             nullptr, "args must be an object"},
                    CallCase{"unknown_command",
                             "fs_read_file",
                             {{"path", "/etc/passwd"}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "command fs_read_file not found"},
                    CallCase{"other_window",
                             "greet",
                             {{"name", "Ada"}},
                             "settings",
                             kOrigin,
                             false,
                             nullptr,
                             "not allowed from window \"settings\""},
                    CallCase{"other_origin",
                             "credential_get",
                             {{"key", "wexly_token"}},
                             kMain,
                             "https://example.com",
                             false,
                             nullptr,
                             "not allowed from origin \"https://example.com\""},
                    CallCase{"credential_other_key",
                             "credential_get",
                             {{"key", "api_key"}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "invalid args `key` for command `credential_get`"},
                    CallCase{"credential_set_without_value",
                             "credential_set",
                             {{"key", "wexly_token"}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "invalid args `value` for command `credential_set`"},
                    CallCase{"credential_delete_other_key",
                             "credential_delete",
                             {{"key", "session"}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "invalid args `key`"},
                    CallCase{"credential_set_nul_in_value",
                             "credential_set",
                             {{"key", "wexly_token"}, {"value", std::string("ab\0cd", 5)}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "invalid args `value` for command `credential_set`: holds a NUL"},
                    CallCase{"credential_set_oversized_value",
                             "credential_set",
                             {{"key", "wexly_token"}, {"value", std::string(kMaxCredentialBytes + 1, 't')}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "invalid args `value` for command `credential_set`: longer than 16384 bytes"},
                    CallCase{"save_file_other_window",
                             "save_file",
                             {{"name", "a.md"}, {"content", "x"}},
                             "settings",
                             kOrigin,
                             false,
                             nullptr,
                             "not allowed from window \"settings\""},
                    CallCase{"save_file_without_name",
                             "save_file",
                             {{"content", "x"}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "invalid args `name` for command `save_file`: missing required key name"},
                    CallCase{"save_file_path_name",
                             "save_file",
                             {{"name", "../../.bashrc"}, {"content", "x"}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "invalid args `name` for command `save_file`: holds a path separator"},
                    CallCase{"save_file_windows_path_name",
                             "save_file",
                             {{"name", "C:\\notes.txt"}, {"content", "x"}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "holds a path separator"},
                    CallCase{"save_file_dot_dot_name",
                             "save_file",
                             {{"name", ".."}, {"content", "x"}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "is not a file name"},
                    CallCase{"save_file_empty_name",
                             "save_file",
                             {{"name", ""}, {"content", "x"}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "invalid args `name` for command `save_file`: is empty"},
                    CallCase{"save_file_control_in_name",
                             "save_file",
                             {{"name", "a\nb.txt"}, {"content", "x"}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "holds a control character"},
                    CallCase{"save_file_long_name",
                             "save_file",
                             {{"name", std::string(256, 'n')}, {"content", "x"}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "longer than 255 bytes"},
                    CallCase{"save_file_content_not_text",
                             "save_file",
                             {{"name", "a.md"}, {"content", {1, 2}}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "invalid args `content` for command `save_file`: expected a string, got array"},
                    CallCase{"save_file_oversized_content",
                             "save_file",
                             {{"name", "a.md"}, {"content", std::string(kMaxSaveBytes + 1, 'c')}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "invalid args `content` for command `save_file`: longer than 3145728 bytes"},
                    CallCase{"open_url_without_click",
                             "open_url",
                             {{"url", "https://example.com/a?b=c"}},
                             kMain,
                             kOrigin,
                             false,
                             nullptr,
                             "only right after a click or key press"}),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

// Only the page's own object addresses, and plain names, reach the engine's downloads.
INSTANTIATE_TEST_SUITE_P(
    Downloads, BridgeCallTest,
    testing::Values(
        CallCase{"download_file_other_origin",
                 "download_file",
                 {{"url", "blob:wexly://localhost/0b6c0e3e-95e1-4d7a-9a4f-0c2f4f1e8a11"}, {"name", "a.zip"}},
                 kMain,
                 "http://127.0.0.1:9",
                 false,
                 nullptr,
                 "not allowed from origin"},
        CallCase{"download_file_without_url",
                 "download_file",
                 {{"name", "a.zip"}},
                 kMain,
                 kOrigin,
                 false,
                 nullptr,
                 "invalid args `url` for command `download_file`: missing required key url"},
        CallCase{
            "download_file_web_address",
            "download_file",
            {{"url", "https://example.com/a.zip"}, {"name", "a.zip"}},
            kMain,
            kOrigin,
            false,
            nullptr,
            "invalid args `url` for command `download_file`: not an object address of wexly://localhost"},
        CallCase{"download_file_local_file",
                 "download_file",
                 {{"url", "file:///etc/passwd"}, {"name", "a.zip"}},
                 kMain,
                 kOrigin,
                 false,
                 nullptr,
                 "not an object address"},
        CallCase{
            "download_file_blob_of_other_origin",
            "download_file",
            {{"url", "blob:https://example.com/0b6c0e3e-95e1-4d7a-9a4f-0c2f4f1e8a11"}, {"name", "a.zip"}},
            kMain,
            kOrigin,
            false,
            nullptr,
            "not an object address"},
        CallCase{"download_file_blob_with_path",
                 "download_file",
                 {{"url", "blob:wexly://localhost/../secret"}, {"name", "a.zip"}},
                 kMain,
                 kOrigin,
                 false,
                 nullptr,
                 "not an engine's object identifier"},
        CallCase{"download_file_blob_without_id",
                 "download_file",
                 {{"url", "blob:wexly://localhost/"}, {"name", "a.zip"}},
                 kMain,
                 kOrigin,
                 false,
                 nullptr,
                 "not an engine's object identifier"},
        CallCase{
            "download_file_long_id",
            "download_file",
            {{"url", "blob:wexly://localhost/" + std::string(kMaxBlobIdLength + 1, 'a')}, {"name", "a.zip"}},
            kMain,
            kOrigin,
            false,
            nullptr,
            "not an engine's object identifier"},
        CallCase{"download_file_url_not_text",
                 "download_file",
                 {{"url", 7}, {"name", "a.zip"}},
                 kMain,
                 kOrigin,
                 false,
                 nullptr,
                 "expected a string, got number"},
        CallCase{
            "download_file_path_name",
            "download_file",
            {{"url", "blob:wexly://localhost/0b6c0e3e-95e1-4d7a-9a4f-0c2f4f1e8a11"}, {"name", "../.bashrc"}},
            kMain,
            kOrigin,
            false,
            nullptr,
            "invalid args `name` for command `download_file`: holds a path separator"},
        CallCase{"download_file_without_name",
                 "download_file",
                 {{"url", "blob:wexly://localhost/0b6c0e3e-95e1-4d7a-9a4f-0c2f4f1e8a11"}},
                 kMain,
                 kOrigin,
                 false,
                 nullptr,
                 "invalid args `name` for command `download_file`: missing required key name"}),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, CredentialsRoundTripForTheTokenKeyOnly) {
    EXPECT_EQ(call("credential_get", {{"key", "wexly_token"}}).value, nullptr);
    EXPECT_TRUE(call("credential_set", {{"key", "wexly_token"}, {"value", "t0ken"}}).ok);
    EXPECT_EQ(call("credential_get", {{"key", "wexly_token"}}).value, "t0ken");

    // A refused call changes nothing.
    EXPECT_FALSE(call("credential_set", {{"key", "other"}, {"value", "x"}}).ok);
    EXPECT_FALSE(call("credential_delete", {{"key", "wexly_token"}}, "settings").ok);
    EXPECT_EQ(call("credential_get", {{"key", "wexly_token"}}).value, "t0ken");

    EXPECT_TRUE(call("credential_delete", {{"key", "wexly_token"}}).ok);
    EXPECT_EQ(call("credential_get", {{"key", "wexly_token"}}).value, nullptr);
}

TEST_F(BridgeTest, RefusedValuesLeaveTheStoredTokenAlone) {
    ASSERT_TRUE(call("credential_set", {{"key", "wexly_token"}, {"value", "t0ken"}}).ok);
    EXPECT_FALSE(
        call("credential_set", {{"key", "wexly_token"}, {"value", std::string("cut\0short", 9)}}).ok);
    EXPECT_FALSE(
        call("credential_set", {{"key", "wexly_token"}, {"value", std::string(32 * 1024 * 1024, 'x')}}).ok);
    EXPECT_EQ(call("credential_get", {{"key", "wexly_token"}}).value, "t0ken");
    const std::string longest(kMaxCredentialBytes, 'y');
    EXPECT_TRUE(call("credential_set", {{"key", "wexly_token"}, {"value", longest}}).ok);
    EXPECT_EQ(call("credential_get", {{"key", "wexly_token"}}).value, longest);
}

struct UrlCase {
    const char* name;
    std::string url;
    const char* error;  // nullptr: handed to the system unchanged
};

class OpenUrlTest : public BridgeTest, public testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlTest, HandsOnlyWellFormedAddressesToTheSystem) {
    const auto& c = GetParam();
    click();
    const auto reply = call("open_url", {{"url", c.url}});
    if (!c.error) {
        EXPECT_TRUE(reply.ok) << reply.error;
        EXPECT_EQ(opener_.opened, std::vector<std::string>{c.url});
    } else {
        EXPECT_FALSE(reply.ok);
        EXPECT_NE(reply.error.find(c.error), std::string::npos) << reply.error;
        EXPECT_TRUE(opener_.opened.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenUrlTest,
    testing::Values(
        UrlCase{"https_with_query", "https://example.com/a?b=c#d", nullptr},
        UrlCase{"upper_case_scheme", "HTTPS://b.test/", nullptr},
        UrlCase{"http_with_port", "http://127.0.0.1:8787/x", nullptr},
        UrlCase{"ipv6_host", "http://[::1]:8080/", nullptr},
        UrlCase{"mailto_with_subject", "mailto:me@example.com?subject=Hi%20there&body=x", nullptr},
        UrlCase{"tel", "tel:+15550100", nullptr},
        UrlCase{"user_and_password", "http://user:pass@evil.example/", "user name or password"},
        UrlCase{"user_only", "https://me@evil.example/", "user name or password"},
        UrlCase{"no_host_with_path", "https:///etc/passwd", "no host"},
        UrlCase{"no_host", "http:///", "no host"}, UrlCase{"no_slashes", "http:no-slashes", "needs \"//\""},
        UrlCase{"only_dots_host", "http://../", "malformed host"},
        UrlCase{"bad_port", "http://a.test:99999/", "malformed port"},
        UrlCase{"empty_port", "http://a.test:/", "empty port"},
        UrlCase{"nul_inside", std::string("https://a\0b", 11), "control characters"},
        UrlCase{"newline_inside", "https://a.test/\nb", "control characters"},
        UrlCase{"space_inside", "https://a.test/a b", "spaces"},
        UrlCase{"backslash_host", "https://evil.example\\@good.test/", "backslashes"},
        UrlCase{"beyond_ascii", "https://b\xc3\xbcro.test/", "beyond ASCII"},
        UrlCase{"too_long", "https://a.test/" + std::string(kMaxOpenedUrlLength, 'a'), "longer than 2048"},
        UrlCase{"mailto_attach", "mailto:me@example.com?attach=/home/me/.ssh/id_rsa", "attachments"},
        UrlCase{"mailto_attachment_second", "mailto:me@example.com?subject=x&Attachment=/etc/passwd",
                "attachments"},
        UrlCase{"mailto_attach_encoded", "mailto:me@example.com?%61ttach=/etc/passwd", "attachments"},
        UrlCase{"mailto_empty", "mailto:", "needs a recipient"},
        UrlCase{"tel_empty", "tel:", "needs a number"},
        UrlCase{"file", "file:///etc/passwd", "only http, https, mailto and tel"},
        UrlCase{"javascript", "javascript:alert(1)//http://x", "only http, https, mailto and tel"},
        UrlCase{"app_origin", "wexly://localhost/", "only http, https, mailto and tel"},
        UrlCase{"no_scheme", "//example.com/", "no scheme"}),
    [](const testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, OneClickLetsOneAddressThrough) {
    for (int i = 0; i < 30; ++i) call("open_url", {{"url", "https://example.com/burst"}});
    EXPECT_TRUE(opener_.opened.empty()) << "no launch without a click";
    click();
    EXPECT_TRUE(call("open_url", {{"url", "https://example.com/1"}}).ok);
    EXPECT_FALSE(call("open_url", {{"url", "https://example.com/2"}}).ok);
    EXPECT_EQ(opener_.opened, std::vector<std::string>{"https://example.com/1"});
}

TEST(LaunchGate, ALaunchMustFollowAnInputClosely) {
    using namespace std::chrono_literals;
    const auto t0 = LaunchGate::Clock::time_point{} + 100s;
    LaunchGate gate;
    EXPECT_FALSE(gate.try_launch(t0));
    gate.note_user_input(t0);
    EXPECT_FALSE(gate.try_launch(t0 - 1ms)) << "a launch before the input";
    EXPECT_TRUE(gate.try_launch(t0 + LaunchGate::kGestureWindow));
    EXPECT_FALSE(gate.try_launch(t0 + LaunchGate::kGestureWindow)) << "the input is used up";
    gate.note_user_input(t0 + 10s);
    EXPECT_FALSE(gate.try_launch(t0 + 10s + LaunchGate::kGestureWindow + 1ms)) << "too long after the input";
}

TEST_F(BridgeTest, MalformedMessagesAreRefused) {
    const auto deep =
        R"({"command":"greet","args":)" + std::string(300000, '[') + std::string(300000, ']') + "}";
    const auto huge =
        R"({"command":"greet","args":{"name":")" + std::string(kBridgeMessageLimits.max_bytes, 'a') + "\"}}";
    const std::pair<std::string, const char*> cases[] = {
        {"", "not valid JSON"},
        {"not json", "not valid JSON"},
        {"[]", "malformed bridge message"},
        {"{\"args\":{}}", "malformed bridge message"},
        {"{\"command\":7}", "malformed bridge message"},
        {deep, "nested deeper than 32 levels"},
        {huge, "larger than 4194304 bytes"},
    };
    for (const auto& [text, error] : cases) {
        const auto reply = message(text);
        EXPECT_FALSE(reply.ok) << text.substr(0, 40);
        EXPECT_NE(reply.error.find(error), std::string::npos) << reply.error;
    }
    const auto reply = message(R"({"command":"greet","args":{"name":"Bo"}})");
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.value, "Hello, Bo! You've been greeted from C++!");
}

TEST_F(BridgeTest, SaveFileHandsTheDialogOneNameAndRepliesWithItsOutcome) {
    const std::string content = "# Über\nline two\n";
    auto reply = call("save_file", {{"name", "Über uns.md"}, {"content", content}});
    EXPECT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.value, true);
    ASSERT_EQ(saver_.asked.size(), 1u);
    EXPECT_EQ(saver_.asked.front(), std::make_pair(std::string("Über uns.md"), content));

    saver_.answer = {false, std::nullopt};
    reply = call("save_file", {{"name", "a.txt"}, {"content", ""}});
    EXPECT_TRUE(reply.ok) << "a cancelled dialog is no failure";
    EXPECT_EQ(reply.value, false);

    saver_.answer = {false, std::string("No space left on device")};
    reply = call("save_file", {{"name", "a.txt"}, {"content", "x"}});
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, "save_file: No space left on device");

    // Refused arguments never reach the dialog.
    EXPECT_FALSE(call("save_file", {{"name", "/tmp/a.txt"}, {"content", "x"}}).ok);
    EXPECT_FALSE(call("save_file", {{"name", "a.txt"}, {"content", "x"}}, "settings").ok);
    EXPECT_EQ(saver_.asked.size(), 3u);
}

TEST_F(BridgeTest, DownloadFileHandsTheDialogTheAddressAndNameAndRepliesWithItsOutcome) {
    const std::string url = "blob:wexly://localhost/0B6C0E3E-95e1-4d7a-9a4f-0c2f4f1e8a11";
    auto reply = call("download_file", {{"url", url}, {"name", "wexly-export-2026-03-05.zip"}});
    EXPECT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.value, true);
    ASSERT_EQ(downloader_.asked.size(), 1u);
    EXPECT_EQ(downloader_.asked.front(), std::make_pair(url, std::string("wexly-export-2026-03-05.zip")));

    downloader_.answer = {false, std::nullopt};
    reply = call("download_file", {{"url", url}, {"name", "a.zip"}});
    EXPECT_TRUE(reply.ok) << "a cancelled dialog is no failure";
    EXPECT_EQ(reply.value, false);

    downloader_.answer = {false, std::string("No space left on device")};
    reply = call("download_file", {{"url", url}, {"name", "a.zip"}});
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, "download_file: No space left on device");

    // Refused arguments never reach the engine.
    EXPECT_FALSE(call("download_file", {{"url", "https://example.com/a.zip"}, {"name", "a.zip"}}).ok);
    EXPECT_EQ(downloader_.asked.size(), 3u);
}

TEST_F(BridgeTest, TheSenderIsCheckedBeforeTheMessageIsRead) {
    for (const auto& text : {std::string("not json"), std::string(kBridgeMessageLimits.max_bytes + 1, '[')}) {
        const auto reply = message(text, "http://127.0.0.1:9");
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.error, "bridge call not allowed from origin \"http://127.0.0.1:9\"");
    }
}

TEST(PermissionRules, CommandsOutsideTheGrantedSetAreRefusedEvenWhenRegistered) {
    CommandBridge bridge({"main", std::string(kAppOrigin), {"greet"}});
    bool ran = false;
    bridge.add("secret_admin", [&](const json&, ReplyFn reply) {
        ran = true;
        reply(BridgeReply::success(nullptr));
    });
    std::optional<BridgeReply> reply;
    bridge.dispatch({"main", std::string(kAppOrigin), "secret_admin", json::object()},
                    [&](BridgeReply r) { reply = std::move(r); });
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->ok);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace wexly

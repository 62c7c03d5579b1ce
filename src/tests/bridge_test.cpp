// The command bridge as the page sees it: permissions, greet, the credential commands and the opener.
#include <gtest/gtest.h>

#include "core/bridge.hpp"
#include "core/host_commands.hpp"
#include "core/identity.hpp"

namespace wexly {
namespace {

using nlohmann::json;

// Drives a real CommandBridge, with the host's own commands and permission rules, against a memory
// credential store and an opener that only records addresses. BridgeTest wires these together and
// its call method sends a command and checks for exactly one reply. A table covers single calls,
// and separate tests cover what a single call cannot show: stored state, which addresses reach the
// opener, raw messages and a registered command that was not granted. No test touches the
// desktop's keyring or opens an address.
class RecordingOpener final : public UrlOpener {
 public:
  std::optional<std::string> open(const std::string& url) override {
    opened.push_back(url);
    return std::nullopt;
  }
  std::vector<std::string> opened;
};

class BridgeTest : public testing::Test {
 protected:
  // The commands keep working on the fixture's store and opener, so tests can inspect both after a
  // call. The members are ready here, although declared further down, because they are initialised
  // before the constructor body runs.
  BridgeTest() { add_host_commands(bridge_, credentials_, opener_); }

  // Sends one command, by default from the window and origin that the rules allow, so a test names
  // these only to have a call refused.
  BridgeReply call(const std::string& command, json args, std::string window = "main",
                   std::string origin = std::string(kAppOrigin)) {
    std::vector<BridgeReply> replies;
    // The callback writes to a local vector, so the reply must come before dispatch returns; the
    // memory store and the recording opener make that possible.
    bridge_.dispatch({std::move(window), std::move(origin), command, std::move(args)},
                     [&](BridgeReply reply) { replies.push_back(std::move(reply)); });
    EXPECT_EQ(replies.size(), 1u) << "every call gets exactly one reply";
    // The count check does not stop the test, so an empty list must not reach front().
    return replies.empty() ? BridgeReply::failure("no reply") : replies.front();
  }

  // The store and the opener are declared before the bridge and are therefore destroyed after it,
  // so its handlers never outlive what they use.
  MemoryCredentialStore credentials_;
  RecordingOpener opener_;
  CommandBridge bridge_{host_permission_rules()};
};

// One row of the table: a call and its expected reply. Either value or error is compared,
// depending on ok, and the other is a filler.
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

// Every row gets a fresh fixture, so no row can depend on what an earlier one stored or opened.
class BridgeCallTest : public BridgeTest, public testing::WithParamInterface<CallCase> {};

TEST_P(BridgeCallTest, RepliesAsExpected) {
  const auto& c = GetParam();
  const auto reply = call(c.command, c.args, c.window, c.origin);
  EXPECT_EQ(reply.ok, c.ok) << reply.error;
  if (c.ok) {
    EXPECT_EQ(reply.value, c.value);
  } else {
    // A part of the text is enough, so the wording around it may change without breaking the row.
    EXPECT_NE(reply.error.find(c.error), std::string::npos) << reply.error;
  }
}

const char* kMain = "main";
// Spelled out and not taken from kAppOrigin, so a changed constant makes the table fail.
const char* kOrigin = "wexly://localhost";

INSTANTIATE_TEST_SUITE_P(
    Calls, BridgeCallTest,
    testing::Values(
        CallCase{"greet_with_name", "greet", {{"name", "Ada"}}, kMain, kOrigin, true,
                 "Hello, Ada! You've been greeted from C++!", ""},
        CallCase{"greet_empty_name", "greet", {{"name", ""}}, kMain, kOrigin, true,
                 "Hello, ! You've been greeted from C++!", ""},
        CallCase{"greet_keeps_name_unchanged", "greet", {{"name", " <b>Zoë</b> "}}, kMain, kOrigin, true,
                 "Hello,  <b>Zoë</b> ! You've been greeted from C++!", ""},
        CallCase{"greet_without_name", "greet", json::object(), kMain, kOrigin, false, nullptr,
                 "invalid args `name` for command `greet`"},
        CallCase{"greet_number_name", "greet", {{"name", 7}}, kMain, kOrigin, false, nullptr,
                 "invalid args `name` for command `greet`"},
        CallCase{"greet_args_not_object", "greet", json::array({"Ada"}), kMain, kOrigin, false, nullptr,
                 "args must be an object"},
        CallCase{"unknown_command", "fs_read_file", {{"path", "/etc/passwd"}}, kMain, kOrigin, false, nullptr,
                 "command fs_read_file not found"},
        CallCase{"other_window", "greet", {{"name", "Ada"}}, "settings", kOrigin, false, nullptr,
                 "not allowed from window \"settings\""},
        CallCase{"other_origin", "credential_get", {{"key", "wexly_token"}}, kMain, "https://example.com", false,
                 nullptr, "not allowed from origin \"https://example.com\""},
        CallCase{"credential_other_key", "credential_get", {{"key", "api_key"}}, kMain, kOrigin, false, nullptr,
                 "invalid args `key` for command `credential_get`"},
        CallCase{"credential_set_without_value", "credential_set", {{"key", "wexly_token"}}, kMain, kOrigin, false,
                 nullptr, "invalid args `value` for command `credential_set`"},
        CallCase{"credential_delete_other_key", "credential_delete", {{"key", "session"}}, kMain, kOrigin, false,
                 nullptr, "invalid args `key`"},
        CallCase{"open_url_file", "open_url", {{"url", "file:///etc/passwd"}}, kMain, kOrigin, false, nullptr,
                 "only http, https, mailto and tel"},
        CallCase{"open_url_javascript", "open_url", {{"url", "javascript:alert(1)//http://x"}}, kMain, kOrigin,
                 false, nullptr, "only http, https, mailto and tel"},
        CallCase{"open_url_https", "open_url", {{"url", "https://example.com/a?b=c"}}, kMain, kOrigin, true,
                 nullptr, ""}),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

// Follows one token through empty, stored and deleted, with refused calls in between.
TEST_F(BridgeTest, CredentialsRoundTripForTheTokenKeyOnly) {
  EXPECT_EQ(call("credential_get", {{"key", "wexly_token"}}).value, nullptr);
  EXPECT_TRUE(call("credential_set", {{"key", "wexly_token"}, {"value", "t0ken"}}).ok);
  EXPECT_EQ(call("credential_get", {{"key", "wexly_token"}}).value, "t0ken");

  // A refused call changes nothing.
  EXPECT_FALSE(call("credential_set", {{"key", "other"}, {"value", "x"}}).ok);
  // The key is right here and only the window is wrong, so the refusal comes from the permission
  // rules and not from the argument check.
  EXPECT_FALSE(call("credential_delete", {{"key", "wexly_token"}}, "settings").ok);
  // Reading "t0ken" again shows that neither the refused set nor the refused delete reached the
  // store.
  EXPECT_EQ(call("credential_get", {{"key", "wexly_token"}}).value, "t0ken");

  EXPECT_TRUE(call("credential_delete", {{"key", "wexly_token"}}).ok);
  // A deleted token reads as null, the same as one that was never stored.
  EXPECT_EQ(call("credential_get", {{"key", "wexly_token"}}).value, nullptr);
}

TEST_F(BridgeTest, OnlyAllowedSchemesReachTheSystem) {
  for (const auto* url : {"http://a.test/", "HTTPS://b.test/", "mailto:me@example.com", "tel:+15550100",
                          "file:///etc/passwd", "ftp://c.test/", "wexly://localhost/", "javascript:void(0)",
                          "http:no-slashes", "data:text/html,hi", "mailto:"}) {
    // The reply is not compared here, though call still checks that there is exactly one.
    call("open_url", {{"url", url}});
  }
  // Comparing the whole list also checks the order and that no address was opened twice.
  EXPECT_EQ(opener_.opened,
            (std::vector<std::string>{"http://a.test/", "HTTPS://b.test/", "mailto:me@example.com", "tel:+15550100"}));
}

// The five bad messages are an empty text, a text that is not JSON, an array at the top level, an
// object without a command and a command that is a number. Each must produce a failure reply, not
// an exception or silence.
TEST_F(BridgeTest, MalformedMessagesAreRefused) {
  for (const auto* message : {"", "not json", "[]", "{\"args\":{}}", "{\"command\":7}"}) {
    std::vector<BridgeReply> replies;
    bridge_.dispatch_message("main", std::string(kAppOrigin), message,
                             [&](BridgeReply reply) { replies.push_back(std::move(reply)); });
    // This has to stop the test on a wrong count, because the next line calls front().
    ASSERT_EQ(replies.size(), 1u) << message;
    EXPECT_FALSE(replies.front().ok) << message;
  }
  // A well-formed message sent the same way succeeds, which shows that the refusals above come
  // from the messages and not from the window or origin.
  std::optional<BridgeReply> reply;
  bridge_.dispatch_message("main", std::string(kAppOrigin), R"({"command":"greet","args":{"name":"Bo"}})",
                           [&](BridgeReply r) { reply = std::move(r); });
  ASSERT_TRUE(reply && reply->ok);
  EXPECT_EQ(reply->value, "Hello, Bo! You've been greeted from C++!");
}

// Window and origin match the rules and the command has a handler, so the granted set is the only
// thing left that can refuse the call.
TEST(PermissionRules, CommandsOutsideTheGrantedSetAreRefusedEvenWhenRegistered) {
  CommandBridge bridge({"main", std::string(kAppOrigin), {"greet"}});
  bool ran = false;
  // Would answer with success if it were reached, so a missing permission check shows up both in
  // the reply and in the flag.
  bridge.add("secret_admin", [&](const json&, ReplyFn reply) {
    ran = true;
    reply(BridgeReply::success(nullptr));
  });
  std::optional<BridgeReply> reply;
  bridge.dispatch({"main", std::string(kAppOrigin), "secret_admin", json::object()},
                  [&](BridgeReply r) { reply = std::move(r); });
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->ok);
  // A failed reply alone would not prove that the handler was skipped; the flag shows that the
  // check comes before the handler runs.
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace wexly

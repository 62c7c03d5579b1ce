// Two service instances on one database, as behind a load balancer: a token issued by one works on
// the other, what one changes the other lists, the sign-in throttle counts across both, and the
// demo account is made once, and a window on one follows the changes made through the other.
#include "event_reader.hpp"
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace wexly::testing;
using nlohmann::json;

namespace {

// The second instance shares the first one's records and key file.
std::function<void(wexly::Config&)> beside(const TestServer& first,
                                           std::function<void(wexly::Config&)> adjust = {}) {
    // The adjustment runs first and the shared paths are set after it, so it cannot move the
    // second instance to other records. The first server is captured by reference and must still
    // exist when this is called; the adjustment is captured as a copy.
    return [&first, adjust](wexly::Config& config) {
        if (adjust) adjust(config);
        config.db_path = first.config().db_path;
        config.postgresql_url = first.config().postgresql_url;
        config.secret_key_file = first.config().secret_key_file;
    };
}

class TwoInstances : public ::testing::Test {
protected:
    // The order matters: members are built from top to bottom, and the second reads the first
    // one's configuration. They are destroyed in reverse, so the first outlives the instance that
    // shares its records.
    TestServer first;
    TestServer second{beside(first)};
};

TEST_F(TwoInstances, ATokenFromOneWorksOnTheOther) {
    auto account = first.register_user();
    auto me = json_of(second.client(account.token)->Get("/api/auth/me"));
    EXPECT_EQ(me.at("email"), account.email);
    // The other direction: the account was registered on the first, but this token is issued by
    // the second.
    auto token = second.login(account.email);
    EXPECT_EQ(first.client(token)->Get("/api/auth/me")->status, 200);
}

TEST_F(TwoInstances, AMoveOnOneIsListedOnTheOther) {
    auto account = first.register_user();
    auto on_first = first.client(account.token);
    auto on_second = second.client(account.token);
    // The columns are made on one instance and the task on the other, so the move already depends
    // on both seeing the same records.
    std::string from = json_of(post_json(*on_second, "/api/tasks/columns", {{"name", "From"}})).at("id");
    std::string to = json_of(post_json(*on_second, "/api/tasks/columns", {{"name", "To"}})).at("id");
    std::string task =
        json_of(post_json(*on_first, "/api/tasks", {{"title", "Travel"}, {"column_id", from}})).at("id");
    ASSERT_EQ(
        patch_json(*on_first, "/api/tasks/" + task + "/move", {{"column_id", to}, {"position", 0}})->status,
        200);

    auto listed = json_of(on_second->Get("/api/tasks?column_id=" + to)).at("tasks");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].at("id"), task);
    EXPECT_EQ(listed[0].at("position"), 0);
    // The old column is checked as well, since a stale list would still show the task there.
    EXPECT_TRUE(json_of(on_second->Get("/api/tasks?column_id=" + from)).at("tasks").empty());
}

TEST_F(TwoInstances, FailedSignInsCountAcrossBoth) {
    auto account = first.register_user();
    for (int i = 0; i < 5; ++i) {
        // The first instance gets three of the failures and the second two, so neither reaches
        // five by its own count.
        auto& instance = i % 2 ? second : first;
        auto c = instance.client();
        ASSERT_EQ(
            post_json(*c, "/api/auth/login", {{"email", account.email}, {"password", "wrong guess"}})->status,
            401);
    }
    // The password is right this time, so a 429 can come only from the shared count.
    for (auto* instance : {&first, &second}) {
        auto c = instance->client();
        EXPECT_EQ(
            post_json(*c, "/api/auth/login", {{"email", account.email}, {"password", kTestPassword}})->status,
            429);
    }
}

// Writers on both instances at once still give one column positions 0, 1, 2... without gaps.
TEST_F(TwoInstances, TasksCreatedOnBothAtOnceKeepExactPositions) {
    auto account = first.register_user();
    std::string column =
        json_of(post_json(*first.client(account.token), "/api/tasks/columns", {{"name", "Inbox"}})).at("id");
    constexpr int kEach = 15;
    std::vector<std::thread> writers;
    // Two writers per instance, each adding 15 tasks at position 0, make 60 inserts that compete
    // for the same place, and each has to push the earlier tasks down.
    for (auto* instance : {&first, &second, &first, &second})
        writers.emplace_back([&, instance] {
            auto c = instance->client(account.token);
            for (int i = 0; i < kEach; ++i)
                EXPECT_EQ(
                    post_json(*c, "/api/tasks", {{"title", "t"}, {"column_id", column}, {"position", 0}})
                        ->status,
                    201);
        });
    // All writers must be done before the board is read, and they hold references to locals of
    // this test.
    for (auto& writer : writers) writer.join();
    std::set<int> positions;
    const auto board = json_of(second.client(account.token)->Get("/api/tasks"));
    for (auto& task : board.at("tasks")) positions.insert(task.at("position").get<int>());
    // A set drops duplicates, so 60 entries mean that no two tasks share a position. With 59 as
    // the highest and none below 0, that leaves no gap.
    EXPECT_EQ(positions.size(), 4u * kEach);
    EXPECT_EQ(*positions.rbegin(), 4 * kEach - 1);
}

TEST(TwoInstancesWithADemo, TheDemoAccountIsMadeOnce) {
    auto demo = [](wexly::Config& config) {
        config.demo_email = "demo@example.com";
        config.demo_password = "demo-pass-1";
    };
    TestServer first(demo);
    // Both instances start with the same demo settings on the same records, so the second start
    // meets an account that is already there.
    TestServer second(beside(first, demo));
    auto token = second.login("demo@example.com", "demo-pass-1");
    // The count would go up if the second start filled the board again.
    EXPECT_EQ(json_of(first.client(token)->Get("/api/tasks/columns")).size(), 3u);
}

TEST_F(TwoInstances, AChangeOnOneReachesAStreamOnTheOther) {
    auto account = first.register_user();
    EventReader reader(second, account.token);
    // The stream has to be open before the note is posted, or the test could miss the event it
    // waits for.
    ASSERT_TRUE(reader.wait_until_open());
    auto note = json_of(post_json(*first.client(account.token), "/api/notes", {{"title", "Elsewhere"}}));
    ASSERT_TRUE(reader.wait_for(1)) << reader.raw().received();
    // The whole event is compared, so it carries the kind, id, operation and revision but not the
    // note's title.
    EXPECT_EQ(reader.events()[0].data,
              (json{{"kind", "note"}, {"id", note["id"]}, {"op", "created"}, {"revision", 1}}));
}

}  // namespace

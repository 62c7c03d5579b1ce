// Assistant conversations of one user and their messages in order.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace wexly {

struct ConversationRecord {
    std::string id;
    std::string user_id;
    std::string title;
    std::string created_at;
    std::string updated_at;
    std::int64_t revision = 1;
};

struct MessageRecord {
    std::string id;
    std::string conversation_id;
    std::string role;
    std::string content;
    std::string created_at;
};

nlohmann::json to_json(const ConversationRecord& conversation);
nlohmann::json to_json(const MessageRecord& message);

class ConversationRepository {
public:
    ConversationRepository(Connection& connection, std::string user_id)
        : db_(connection), user_id_(std::move(user_id)) {}

    // Newest first.
    std::vector<ConversationRecord> list();
    std::optional<ConversationRecord> find(const std::string& id);
    // In conversation order; empty for a conversation that is not the user's.
    std::vector<MessageRecord> messages(const std::string& conversation_id);
    ConversationRecord create(const std::string& title);
    // Creates a conversation with its first message, together or not at all.
    std::pair<ConversationRecord, MessageRecord> start(const std::string& title, const std::string& role,
                                                       const std::string& content);
    // Appends a message and touches the conversation; nothing when it is not the user's.
    std::optional<MessageRecord> add_message(const std::string& conversation_id, const std::string& role,
                                             const std::string& content);
    // Removes the conversation with all its messages.
    bool remove(const std::string& id);

private:
    MessageRecord insert_message(const std::string& conversation_id, const std::string& role,
                                 const std::string& content);

    Connection& db_;
    std::string user_id_;
};

}  // namespace wexly

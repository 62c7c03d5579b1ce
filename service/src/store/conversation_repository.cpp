// SQL for conversations and messages. Messages carry no owner of their own, so every
// message query goes through a conversation of the user.
#include "store/conversation_repository.hpp"

#include "ids.hpp"
#include "store/row_copy.hpp"
#include "store/trash_repository.hpp"

namespace wexly {
namespace {

// Stores one user's conversations with their messages and turns both into JSON. Conversations are
// filtered by user directly, while messages are reached through a conversation whose owner has
// been checked. Both ways of adding a message, starting a conversation and continuing one, end in
// insert_message, which numbers the message within its conversation. Removal copies the messages
// to the trash before deleting them.
constexpr const char* kSelect =
    "SELECT id, user_id, title, created_at, updated_at, revision FROM conversations ";

// Fields are taken by index, so this order has to match the shared column list.
ConversationRecord read_conversation(const Statement& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.integer(5)};
}

}  // namespace

nlohmann::json to_json(const ConversationRecord& c) {
    return {{"id", c.id},
            {"user_id", c.user_id},
            {"title", c.title},
            {"created_at", c.created_at},
            {"updated_at", c.updated_at},
            {"revision", c.revision}};
}

nlohmann::json to_json(const MessageRecord& m) {
    return {{"id", m.id},
            {"conversation_id", m.conversation_id},
            {"role", m.role},
            {"content", m.content},
            {"created_at", m.created_at}};
}

std::vector<ConversationRecord> ConversationRepository::list() {
    // Newest first by creation, so a new message does not move its conversation up; the rowid
    // settles equal timestamps.
    auto stmt = db_.prepare(std::string(kSelect) + "WHERE user_id = ? ORDER BY created_at DESC, rowid DESC");
    stmt.bind_all(user_id_);
    std::vector<ConversationRecord> out;
    while (stmt.step()) out.push_back(read_conversation(stmt));
    return out;
}

std::optional<ConversationRecord> ConversationRepository::find(const std::string& id) {
    auto stmt = db_.prepare(std::string(kSelect) + "WHERE id = ? AND user_id = ?");
    stmt.bind_all(id, user_id_);
    if (!stmt.step()) return std::nullopt;
    return read_conversation(stmt);
}

// The join makes a conversation of another user give an empty list, the same answer as one without
// messages. Sorting by seq keeps the order of insertion even when timestamps are equal.
std::vector<MessageRecord> ConversationRepository::messages(const std::string& conversation_id) {
    auto stmt = db_.prepare(
        "SELECT m.id, m.conversation_id, m.role, m.content, m.created_at FROM messages m "
        "JOIN conversations c ON c.id = m.conversation_id WHERE c.id = ? AND c.user_id = ? ORDER BY m.seq");
    stmt.bind_all(conversation_id, user_id_);
    std::vector<MessageRecord> out;
    while (stmt.step()) out.push_back({stmt.text(0), stmt.text(1), stmt.text(2), stmt.text(3), stmt.text(4)});
    return out;
}

ConversationRecord ConversationRepository::create(const std::string& title) {
    auto now = now_iso();
    ConversationRecord c{new_id(), user_id_, title, now, now};
    db_.prepare(
           "INSERT INTO conversations (id, user_id, title, created_at, updated_at) VALUES (?, ?, ?, ?, ?)")
        .bind_all(c.id, c.user_id, c.title, c.created_at, c.updated_at)
        .run();
    return c;
}

std::pair<ConversationRecord, MessageRecord> ConversationRepository::start(const std::string& title,
                                                                           const std::string& role,
                                                                           const std::string& content) {
    // Both inserts share one transaction, so a failure on the message does not leave an empty
    // conversation behind.
    Transaction tx(db_, user_id_);
    auto conversation = create(title);
    auto message = insert_message(conversation.id, role, content);
    tx.commit();
    return {conversation, message};
}

std::optional<MessageRecord> ConversationRepository::add_message(const std::string& conversation_id,
                                                                 const std::string& role,
                                                                 const std::string& content) {
    Transaction tx(db_, user_id_);
    // A new message is a change of its conversation, which every window's session list shows.
    db_.prepare(
           "UPDATE conversations SET updated_at = ?, revision = revision + 1 WHERE id = ? AND user_id = ?")
        .bind_all(now_iso(), conversation_id, user_id_)
        .run();
    // The update doubles as the ownership check: no changed row means the user has no such
    // conversation, and nothing is inserted. The count has to be read before another statement
    // replaces it.
    if (db_.changes() == 0) return std::nullopt;
    auto message = insert_message(conversation_id, role, content);
    tx.commit();
    return message;
}

// The caller has checked that the conversation is the user's.
MessageRecord ConversationRepository::insert_message(const std::string& conversation_id,
                                                     const std::string& role, const std::string& content) {
    MessageRecord m{new_id(), conversation_id, role, content, now_iso()};
    // The aggregate yields one row even when the conversation has no messages, so the first gets
    // seq 1, and after 1, 2, 3 the next gets 4. The conversation id is bound twice, once as the
    // stored value and once for the filter.
    db_.prepare(
           "INSERT INTO messages (id, conversation_id, seq, role, content, created_at) "
           "SELECT ?, ?, COALESCE(MAX(seq), 0) + 1, ?, ?, ? FROM messages WHERE conversation_id = ?")
        .bind_all(m.id, conversation_id, role, content, m.created_at, conversation_id)
        .run();
    return m;
}

bool ConversationRepository::remove(const std::string& id) {
    Transaction tx(db_, user_id_);
    auto current = find(id);
    if (!current) return false;
    // The messages are copied here while they still exist, in the same transaction as the deletes,
    // so the trash entry and the removal take effect together.
    TrashRepository(db_, user_id_)
        .keep(TrashKind::conversation, id, current->title,
              {{"messages", copy_rows(db_, "messages", "conversation_id = ?", {id})}});
    // Messages go first because their owner is known only through the conversation row; with that
    // row already deleted, the subquery would match nothing and they would stay.
    db_.prepare(
           "DELETE FROM messages WHERE conversation_id IN (SELECT id FROM conversations WHERE id = ? AND "
           "user_id = ?)")
        .bind_all(id, user_id_)
        .run();
    db_.prepare("DELETE FROM conversations WHERE id = ? AND user_id = ?").bind_all(id, user_id_).run();
    // This counts the conversation delete just above, not the messages, and is read before the
    // commit runs.
    bool removed = db_.changes() > 0;
    tx.commit();
    return removed;
}

}  // namespace wexly

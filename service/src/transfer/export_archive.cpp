// Conversations, settings and the manifest are small; notes, tasks and documents have files of their own.
#include "transfer/export_archive.hpp"

#include "ids.hpp"
#include "store/conversation_repository.hpp"
#include "store/integration_repository.hpp"
#include "store/settings_repository.hpp"
#include "transfer/export_format.hpp"
#include "transfer/export_sections.hpp"

namespace wexly {
namespace {

// Answers the number of conversations, which write_export puts into the manifest.
std::size_t export_conversations(Connection& db, const std::string& user_id, ZipWriter& zip) {
    ConversationRepository conversations(db, user_id);
    auto list = nlohmann::json::array();
    for (const auto& conversation : conversations.list()) {
        auto messages = nlohmann::json::array();
        for (const auto& message : conversations.messages(conversation.id))
            messages.push_back(
                {{"role", message.role}, {"content", message.content}, {"created_at", message.created_at}});
        list.push_back({{"title", conversation.title},
                        {"created_at", conversation.created_at},
                        {"updated_at", conversation.updated_at},
                        {"messages", std::move(messages)}});
    }
    zip.add(std::string(export_format::kConversations), export_json(list));
    return list.size();
}

// The keys of integrations stay behind: an export is a file people mail and keep in odd places.
void export_settings(Connection& db, const std::string& user_id, ZipWriter& zip) {
    auto settings = to_json(SettingsRepository(db, user_id).get());
    settings.erase("revision");
    auto integrations = nlohmann::json::array();
    // The two fields are picked by name instead of erasing the secret ones, so a field added to
    // integrations later stays out until it is listed here.
    for (const auto& integration : IntegrationRepository(db, user_id).list())
        integrations.push_back(
            {{"name", integration.integration_name}, {"is_connected", integration.is_connected}});
    zip.add(std::string(export_format::kSettings),
            export_json({{"settings", std::move(settings)}, {"integrations", std::move(integrations)}}));
}

}  // namespace

std::string export_json(const nlohmann::json& value) {
    // Bytes that are not valid UTF-8 are replaced instead of making dump() throw, so one damaged
    // text cannot stop a whole export. Other non-ASCII characters are written as they are, not as
    // escapes.
    return value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void write_export(Connection& db, const std::string& user_id, const std::filesystem::path& path) {
    ZipWriter zip(path);
    // Each section answers an object of counts, such as {"documents": 12}, and update() merges
    // them. Section keys must differ, since a repeated one would overwrite the earlier count.
    nlohmann::json counts = nlohmann::json::object();
    counts.update(export_notes(db, user_id, zip));
    counts.update(export_tasks(db, user_id, zip));
    counts.update(export_documents(db, user_id, zip));
    counts["conversations"] = export_conversations(db, user_id, zip);
    export_settings(db, user_id, zip);
    // The manifest is added last because its counts are known only after all the sections have
    // been written.
    zip.add(std::string(export_format::kManifest), export_json({{"format", export_format::kFormat},
                                                                {"version", export_format::kVersion},
                                                                {"exported_at", now_iso()},
                                                                {"counts", std::move(counts)}}));
    // Must follow the last add(); export_download() opens the file for reading as soon as this
    // function returns.
    zip.close();
}

// The first ten characters of an ISO time are its date: 2026-03-05T09:00:00Z gives
// wexly-export-2026-03-05.zip.
std::string export_file_name() { return "wexly-export-" + now_iso().substr(0, 10) + ".zip"; }

}  // namespace wexly

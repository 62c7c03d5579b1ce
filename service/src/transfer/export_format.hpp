// The layout of a Wexly export, shared by the writer and the reader so that the two never drift apart.
#pragma once

#include <string_view>

namespace wexly::export_format {

// manifest.json: {"format": kFormat, "version": kVersion, "exported_at", "counts": {...}}
inline constexpr std::string_view kManifest = "manifest.json";
inline constexpr std::string_view kFormat = "wexly-export";
inline constexpr int kVersion = 1;
// [{"name", "icon", "folder"}]: every collection, with the folder under kNotes that holds its notes.
inline constexpr std::string_view kCollections = "collections.json";
// One Markdown file per note, in its collection's folder or at the top; newest first, like the listing.
inline constexpr std::string_view kNotes = "notes/";
// {"columns": [{"id", "name", "position"}], "tasks": [{every field of a task, as GET /api/tasks has it}]},
// tasks in board order.
inline constexpr std::string_view kTasks = "tasks.json";
// The same tasks as a table, for spreadsheets.
inline constexpr std::string_view kTasksTable = "tasks.csv";
// Each document's text as a file, and beside it "<file>.json" with its fields.
inline constexpr std::string_view kDocuments = "documents/";
inline constexpr std::string_view kDocumentFields = ".json";
// [{"title", "created_at", "updated_at", "messages": [{"role", "content", "created_at"}]}]
inline constexpr std::string_view kConversations = "conversations.json";
// {"settings": {...}, "integrations": [{"name", "is_connected"}]}: integrations by name only.
inline constexpr std::string_view kSettings = "settings.json";

}  // namespace wexly::export_format

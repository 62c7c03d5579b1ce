// Export and import over HTTP on the real store: what the archive holds, a workspace that goes out and
// comes back the same, notes and tasks from other programs, and hostile or broken files that change
// nothing.
#include <gtest/gtest.h>

#include "raw_http_stream.hpp"
#include "two_users_test.hpp"
#include "zip_fixture.hpp"

#include <random>
#include <regex>
#include <set>

using namespace wexly::testing;
using nlohmann::json;

namespace {

// Drives export and import through a running server: tests build an account's data with API calls,
// post or fetch an archive, and read the effect back through the API. workspace_of turns an
// account into one JSON value free of ids, so two accounts can be compared after a round trip. An
// import that works answers 200 with a summary of what was imported and skipped, which is checked
// beside the stored records. A file refused as a whole answers an error status with a detail.
constexpr std::uint64_t kMiB = 1024 * 1024;

httplib::Result import(httplib::Client& c, const std::string& bytes,
                       const std::string& type = "application/zip") {
    return c.Post("/api/import", bytes, type);
}

// Status 0 stands for no answer at all. A failure is recorded but does not stop the caller, since
// GoogleTest's fatal ASSERT macros need a void function.
std::string export_of(httplib::Client& c) {
    auto result = c.Get("/api/export");
    EXPECT_EQ(result ? result->status : 0, 200);
    return result ? result->body : "";
}

// Everything of an account that an export promises to carry, without ids, times and revisions, and with
// collections and columns named rather than pointed at.
json workspace_of(httplib::Client& c) {
    json workspace;
    // Ids differ between accounts, so names take their place. Each map must be filled before the
    // loop that looks names up in it: collections before notes, columns before tasks.
    std::map<std::string, std::string> collection_names, column_names;
    workspace["collections"] = json::array();
    for (auto& collection : json_of(c.Get("/api/notes/collections"))) {
        collection_names[collection["id"]] = collection["name"];
        workspace["collections"].push_back(
            {{"name", collection["name"]}, {"icon", collection.value("icon", "")}});
    }
    workspace["notes"] = json::array();
    for (auto& note : json_of(c.Get("/api/notes"))) {
        // A loose note has a null collection_id and gets an empty name; a null could not serve as
        // the string key of the map.
        auto collection = note["collection_id"].is_null() ? "" : collection_names[note["collection_id"]];
        // Both times are kept, so a round trip that stamps notes with the time of import shows as
        // a difference.
        workspace["notes"].push_back({{"title", note["title"]},
                                      {"content", note["content"]},
                                      {"is_pinned", note["is_pinned"]},
                                      {"created_at", note["created_at"]},
                                      {"updated_at", note["updated_at"]},
                                      {"collection", collection}});
    }
    workspace["columns"] = json::array();
    for (auto& column : json_of(c.Get("/api/tasks/columns"))) {
        column_names[column["id"]] = column["name"];
        workspace["columns"].push_back(column["name"]);
    }
    workspace["tasks"] = json::array();
    for (auto& task : json_of(c.Get("/api/tasks"))["tasks"]) {
        task["column"] = column_names[task["column_id"]];
        // Position is dropped as a number, but the order of tasks is still compared, as JSON
        // arrays are equal only in the same order. Fields not named here stay in, so a new task
        // field joins the comparison by itself.
        for (const char* field : {"id", "column_id", "position", "revision"}) task.erase(field);
        workspace["tasks"].push_back(task);
    }
    workspace["documents"] = json::array();
    for (auto& document : json_of(c.Get("/api/knowledge/documents"))) {
        for (const char* field : {"id", "views", "revision"}) document.erase(field);
        workspace["documents"].push_back(document);
    }
    workspace["conversations"] = json::array();
    for (auto& conversation : json_of(c.Get("/api/chat/conversations"))) {
        auto full = json_of(c.Get("/api/chat/conversations/" + conversation["id"].get<std::string>()));
        json messages = json::array();
        for (auto& message : full["messages"]) messages.push_back({message["role"], message["content"]});
        workspace["conversations"].push_back({{"title", full["title"]},
                                              {"created_at", full["created_at"]},
                                              {"updated_at", full["updated_at"]},
                                              {"messages", messages}});
    }
    return workspace;
}

// Lets a test start with a new user, so counts and list positions begin from nothing although the
// server is shared. The users owner and stranger come from the base class.
class Transfer : public TwoUsersTest {
protected:
    // A fresh account of its own for each test, on the suite's server.
    std::unique_ptr<httplib::Client> fresh_account() { return server->client(server->register_user().token); }
};

TEST_F(Transfer, ExportIsAStreamedZipOfEveryKindOfRecordAndNoSecret) {
    auto c = fresh_account();
    auto work = create(*c, "/api/notes/collections", {{"name", "Work: Q3/Q4"}, {"icon", "work"}});
    // "Plan" and "plan" share a folder in the export, so they clash where file names ignore case;
    // their contents tell them apart afterwards. "CON" is a reserved device name on Windows.
    create(*c, "/api/notes",
           {{"title", "Plan"}, {"content", "First"}, {"collection_id", work["id"]}, {"is_pinned", true}});
    create(*c, "/api/notes", {{"title", "plan"}, {"content", "Second"}, {"collection_id", work["id"]}});
    create(*c, "/api/notes", {{"title", "CON"}, {"content", "Loose"}});
    auto column = create(*c, "/api/tasks/columns", {{"name", "Doing"}});
    create(*c, "/api/tasks",
           {{"title", "Ship, then rest"},
            {"description", "Line one\nLine \"two\""},
            {"column_id", column["id"]},
            {"priority", "high"},
            {"due_date", "2026-03-05"}});
    create(*c, "/api/knowledge/documents",
           {{"title", "Guide"}, {"content", "# Guide"}, {"type", "markdown"}, {"tags", {"a", "b"}}});
    const std::string secret = "sk-live-0123456789-very-secret";
    ASSERT_EQ(post_json(*c, "/api/integrations", {{"integration_name", "Mail"}, {"api_key", secret}})->status,
              201);

    auto result = c->Get("/api/export");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/zip");
    EXPECT_TRUE(
        std::regex_match(result->get_header_value("Content-Disposition"),
                         std::regex(R"(attachment; filename="wexly-export-\d{4}-\d{2}-\d{2}\.zip")")));
    // A chunked body without Content-Length means the size was not announced when the headers went
    // out, which is what a streamed archive looks like to the client.
    EXPECT_EQ(result->get_header_value("Transfer-Encoding"), "chunked");
    EXPECT_FALSE(result->has_header("Content-Length"));

    auto files = files_of(result->body);
    auto manifest = json::parse(files.at("manifest.json"));
    EXPECT_EQ(manifest["format"], "wexly-export");
    EXPECT_EQ(manifest["counts"]["notes"], 3);
    EXPECT_EQ(manifest["counts"]["tasks"], 1);
    EXPECT_EQ(manifest["counts"]["documents"], 1);

    // Names safe for every file system, and clashes numbered whatever their case (the newest note first).
    std::set<std::string> notes;
    for (const auto& [name, bytes] : files)
        if (name.starts_with("notes/")) notes.insert(name);
    // The colon and slash of "Work: Q3/Q4" become "_", so the collection is one folder, not two.
    // "plan" was created later, is named first and keeps its plain name, so "Plan" gets the
    // number.
    EXPECT_EQ(notes, (std::set<std::string>{"notes/Work_ Q3_Q4/plan.md", "notes/Work_ Q3_Q4/Plan (2).md",
                                            "notes/_CON.md"}));
    auto plan = files["notes/Work_ Q3_Q4/Plan (2).md"];
    EXPECT_TRUE(plan.starts_with("---\ntitle: \"Plan\"\ncreated: \"")) << plan;
    EXPECT_NE(plan.find("\npinned: true\n---\nFirst"), std::string::npos) << plan;

    // One search checks three things: the column order title, description, status, priority;
    // quotes doubled inside a quoted field; and "pending" as the status of a task created without
    // one.
    EXPECT_NE(files.at("tasks.csv").find("\"Ship, then rest\",\"Line one\nLine \"\"two\"\"\",pending,high"),
              std::string::npos)
        << files.at("tasks.csv");
    auto board = json::parse(files.at("tasks.json"));
    EXPECT_EQ(board["columns"][0]["name"], "Doing");
    EXPECT_EQ(board["tasks"][0]["column_id"], board["columns"][0]["id"]);
    EXPECT_EQ(board["tasks"][0]["due_date"], "2026-03-05");
    EXPECT_EQ(files.at("documents/Guide.md"), "# Guide");
    EXPECT_EQ(json::parse(files.at("documents/Guide.md.json"))["tags"], json({"a", "b"}));
    EXPECT_EQ(json::parse(files.at("settings.json"))["integrations"],
              json::parse(R"([{"name":"Mail","is_connected":true}])"));
    // The unpacked files are searched, since compression would hide the text in the archive's own
    // bytes.
    for (const auto& [name, bytes] : files) EXPECT_EQ(bytes.find(secret), std::string::npos) << name;

    // Another user's export holds none of it.
    auto strangers = files_of(export_of(*server->client(stranger.token)));
    EXPECT_EQ(json::parse(strangers.at("manifest.json"))["counts"]["notes"], 0);
    for (const auto& [name, bytes] : strangers)
        EXPECT_EQ(bytes.find("Ship, then rest"), std::string::npos) << name;
}

TEST_F(Transfer, AWorkspaceExportedAndImportedIsTheSame) {
    auto source = fresh_account();
    // The defaults are made first so that columns[1] and columns[2] exist. "Empty column" comes
    // later and holds no task, so it shows that columns without tasks travel too.
    ASSERT_EQ(post_json(*source, "/api/tasks/columns/defaults", json::object())->status, 200);
    auto columns = json_of(source->Get("/api/tasks/columns"));
    create(*source, "/api/tasks/columns", {{"name", "Empty column"}});
    auto task = create(*source, "/api/tasks",
                       {{"title", "Full task"},
                        {"description", "All fields"},
                        {"column_id", columns[1]["id"]},
                        {"priority", "urgent"},
                        {"status", "in_progress"},
                        {"category", "ops"},
                        {"due_date", "2026-03-05T09:00"}});
    ASSERT_EQ(put_json(*source, "/api/tasks/" + task["id"].get<std::string>(), {{"progress", 40}})->status,
              200);
    create(*source, "/api/tasks", {{"title", "Second in column"}, {"column_id", columns[1]["id"]}});
    create(*source, "/api/tasks",
           {{"title", "Done task"}, {"column_id", columns[2]["id"]}, {"status", "completed"}});

    // Two collections share a name and a note title is used in both, so the export must keep apart
    // what names alone cannot. "Nothing here" checks that an empty collection is carried.
    auto ideas = create(*source, "/api/notes/collections", {{"name", "Ideas"}, {"icon", "lightbulb"}});
    auto ideas_again = create(*source, "/api/notes/collections", {{"name", "Ideas"}});
    create(*source, "/api/notes/collections", {{"name", "Nothing here"}});
    // The content begins like front matter and has \r\n line ends, so it would lose text or change
    // its breaks if the import treated it like another program's Markdown file.
    create(*source, "/api/notes",
           {{"title", "Ünïcødé 笔记 🌍"},
            {"content", "---\nlooks: like front matter\n---\r\nkept\r\n"},
            {"collection_id", ideas["id"]},
            {"is_pinned", true}});
    create(*source, "/api/notes",
           {{"title", "Ünïcødé 笔记 🌍"}, {"content", "same title"}, {"collection_id", ideas_again["id"]}});
    create(*source, "/api/notes", {{"title", ""}, {"content", "untitled"}});
    // This title must come back unchanged even though it cannot be used as a file name, so it has
    // to travel inside the archive's data.
    create(*source, "/api/notes", {{"title", "../../escape"}, {"content", ""}});

    create(*source, "/api/knowledge/documents",
           {{"title", "Guide"},
            {"content", "# Guide\nText"},
            {"type", "markdown"},
            {"category", "Engineering"},
            {"author", "User"},
            {"tags", {"x", "y"}},
            {"file_size", "0 KB"}});
    create(*source, "/api/knowledge/documents",
           {{"title", "Guide"}, {"content", "int main() {}"}, {"type", "code"}});
    create(*source, "/api/knowledge/documents",
           {{"title", "Paper"}, {"content", "read from a PDF"}, {"type", "pdf"}});
    ASSERT_EQ(post_json(*source, "/api/chat/conversations", {{"content", "What is due today?"}})->status,
              201);
    ASSERT_EQ(post_json(*source, "/api/chat/conversations", {{"title", "Empty talk"}})->status, 201);

    auto archive = export_of(*source);
    // The target has the board's first columns already, as every account has once its board was opened.
    auto target = fresh_account();
    // The import must match columns by name: the default ones are reused and only "Empty column"
    // is new. A second copy of a column would show in the final comparison.
    ASSERT_EQ(post_json(*target, "/api/tasks/columns/defaults", json::object())->status, 200);
    auto result = import(*target, archive);
    ASSERT_EQ(result->status, 200) << result->body;
    auto summary = json_of(result);
    // Four notes, three collections counting both named "Ideas", three tasks, three documents and
    // two conversations; columns are not part of the count.
    EXPECT_EQ(summary["imported"],
              json::parse(R"({"notes":4,"collections":3,"tasks":3,"documents":3,"conversations":2})"));
    EXPECT_EQ(
        summary["skipped"],
        json::parse(
            R"([{"name":"settings.json","reason":"Settings are not imported; they stay as they are here"}])"));
    EXPECT_EQ(workspace_of(*target), workspace_of(*source));
}

TEST_F(Transfer, AFolderOfMarkdownFilesBecomesNotesInCollections) {
    auto c = fresh_account();
    // "Vault" wraps the notes and names no collection, even though "__MACOSX" lies beside it.
    // Below it, folders join into one name: "Vault/Work/Deep" becomes "Work / Deep". The explicit
    // length 4 in binary.md keeps its NUL bytes.
    auto archive = zip_of({
        {"Vault/Welcome.md", "\xEF\xBB\xBF# Welcome\r\nHello\r\n"},
        {"Vault/Work/Plan.md", "---\ntitle: Q3 plan\ntags: [a]\n---\nBody"},
        {"Vault/Work/Deep/Ünïcødé 笔记.markdown", "no heading"},
        {"Vault/.settings/app.json", "{}"},
        {"Vault/image.png", "\x89PNG"},
        {"Vault/binary.md", std::string("\xff\xfe\0\0", 4)},
        {"__MACOSX/Vault/._Welcome.md", "resource fork"},
    });
    auto result = import(*c, archive);
    ASSERT_EQ(result->status, 200) << result->body;
    auto summary = json_of(result);
    EXPECT_EQ(summary["imported"],
              json::parse(R"({"notes":3,"collections":2,"tasks":0,"documents":0,"conversations":0})"));
    std::map<std::string, std::string> skipped;
    for (auto& s : summary["skipped"]) skipped[s["name"]] = s["reason"];
    EXPECT_EQ(skipped,
              (std::map<std::string, std::string>{{"Vault/.settings/app.json", "A hidden or system file"},
                                                  {"__MACOSX/Vault/._Welcome.md", "A hidden or system file"},
                                                  {"Vault/image.png", "Not a Markdown file"},
                                                  {"Vault/binary.md", "Not UTF-8 text"}}));
    auto notes = workspace_of(*c)["notes"];
    std::map<std::string, std::pair<std::string, std::string>> by_title;
    for (auto& note : notes) by_title[note["title"]] = {note["content"], note["collection"]};
    // The titles come from three sources: the heading, the front matter, and the file name without
    // its extension. In the first note the byte order mark is gone and \r\n has become \n.
    EXPECT_EQ(by_title, (std::map<std::string, std::pair<std::string, std::string>>{
                            {"Welcome", {"# Welcome\nHello\n", ""}},
                            {"Q3 plan", {"Body", "Work"}},
                            {"Ünïcødé 笔记", {"no heading", "Work / Deep"}}}));
}

TEST_F(Transfer, ATaskCsvComesInRowByRowWithUnreadableRowsNamed) {
    auto c = fresh_account();
    const std::string csv =
        "Priority,Title,Ignored,Description,due,Column,Status\r\n"                        // line 1
        "high,\"Write, report\",x,\"Line one\r\nLine two\",2026-03-05,Backlog,To do\r\n"  // lines 2-3
        "low,Second,,,,,done\r\n"                                                         // line 4
        "urgent,,,,,,\r\n"                                                                // line 5: no title
        "medium,Bad date,,,31/12/2026,,\r\n"                                              // line 6
        "low,Too,many,fields,,,,,\r\n"                                                    // line 7
        "low,Odd status,,,,,someday\r\n"                                                  // line 8
        "\"never closed,x\r\n";                                                           // line 9
    auto result = import(*c, csv, "text/csv; charset=utf-8");
    ASSERT_EQ(result->status, 200) << result->body;
    auto summary = json_of(result);
    EXPECT_EQ(summary["imported"]["tasks"], 2);
    std::vector<std::string> skipped;
    for (auto& s : summary["skipped"]) skipped.push_back(s["name"]);
    EXPECT_EQ(skipped, (std::vector<std::string>{"line 5", "line 6", "line 7", "line 8", "line 9"}));
    auto tasks = json_of(c->Get("/api/tasks"))["tasks"];
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0]["title"], "Write, report");
    // CsvReader keeps a \r\n inside quotes as it is, so the import has to turn it into \n outside
    // the reader.
    EXPECT_EQ(tasks[0]["description"], "Line one\nLine two");
    EXPECT_EQ(tasks[0]["priority"], "high");
    EXPECT_EQ(tasks[0]["status"], "pending");
    EXPECT_EQ(tasks[0]["due_date"], "2026-03-05");
    EXPECT_EQ(tasks[1]["status"], "completed");
    EXPECT_EQ(json_of(c->Get("/api/tasks/columns"))[0]["name"], "Backlog");

    // These faults refuse the file whole with 422, unlike a bad row, which is only listed.
    for (const auto& [bytes, detail] : std::vector<std::pair<std::string, std::string>>{
             {"heading,description\nx,y\n", "The CSV file has no \"title\" column"},
             {"title\n\xff\xfe", "The CSV file is not UTF-8 text"}}) {
        auto refused = import(*c, bytes, "text/csv");
        EXPECT_EQ(refused->status, 422);
        EXPECT_EQ(json_of(refused)["detail"], detail);
    }
}

TEST_F(Transfer, HostileNamesNeverLeaveTheImportAndAreListed) {
    auto c = fresh_account();
    // A path that climbs out, an absolute one, one with a drive letter and one that climbs with
    // backslashes; each costs only its own entry, so the import still answers 200 and keeps
    // "fine.md".
    auto archive = zip_of({{"../evil.md", "x"},
                           {"/etc/cron.md", "x"},
                           {"C:\\Windows\\evil.md", "x"},
                           {"notes\\..\\..\\evil.md", "x"},
                           {"fine.md", "# Fine"}});
    auto result = import(*c, archive);
    ASSERT_EQ(result->status, 200) << result->body;
    auto summary = json_of(result);
    EXPECT_EQ(summary["imported"]["notes"], 1);
    ASSERT_EQ(summary["skipped"].size(), 4u);
    for (auto& s : summary["skipped"])
        EXPECT_EQ(s["reason"], "The name is not a safe path inside the archive");
    EXPECT_EQ(workspace_of(*c)["notes"][0]["title"], "Fine");
}

// Sets the size a zip declares for `name`, in its local header and its central directory, leaving the
// packed data as it is.
std::string with_declared_size(std::string archive, const std::string& name, std::uint32_t size) {
    auto patch = [&](const std::string& signature, std::size_t name_length_at, std::size_t name_at,
                     std::size_t size_at) {
        // Finds each record signature but changes only records whose stored name matches, because
        // the same four bytes also open other entries and may occur by chance in packed data. The
        // name length is two bytes, low byte first: 7 for "bomb.md" is stored as 07 00.
        for (auto at = archive.find(signature); at != std::string::npos;
             at = archive.find(signature, at + 1)) {
            auto length = static_cast<unsigned char>(archive[at + name_length_at]) |
                          static_cast<unsigned char>(archive[at + name_length_at + 1]) << 8;
            if (archive.compare(at + name_at, length, name) != 0) continue;
            // Writes the size low byte first: 1000 is 0x3E8, so the bytes are E8 03 00 00.
            for (int i = 0; i < 4; ++i)
                archive[at + size_at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        }
    };
    // Offsets count from the signature, as the zip format lays them out: name length, name,
    // unpacked size. A local header has them at 26, 30 and 22, a central directory record at 28,
    // 46 and 24. Both are patched, so the two agree on the altered size.
    patch(std::string("PK\x03\x04", 4), 26, 30, 22);
    patch(std::string("PK\x01\x02", 4), 28, 46, 24);
    return archive;
}

TEST_F(Transfer, BombsAndBrokenFilesAreRefusedAndLeaveNothingBehind) {
    auto c = fresh_account();
    const std::string zeros(5 * kMiB, '\0');
    // "good.md" comes first, so an import that saved entries as it went would have stored it
    // before reaching the entry that breaks the limit.
    auto bomb = zip_of({{"good.md", "# Kept?"}, {"bomb.md", zeros}});
    // An import may unpack a hundred times the archive's size, or 1 MiB if that is more. Both are
    // under 5 MiB once this holds, so the zeros must go over the budget.
    ASSERT_LT(bomb.size() * 100, zeros.size()) << "the fixture must pack tighter than an import allows";
    struct Case {
        std::string what;
        std::string bytes;
        std::string type;
        std::vector<int> statuses;
        std::string detail_start;
    };
    // The altered size may be caught by the budget or as damage, so two statuses pass and only the
    // start of the message is compared. The "not a zip" bytes open with a real local header
    // signature, so the first four bytes alone must not be enough to accept a file.
    const std::vector<Case> cases = {
        {"expands past a hundred times its size",
         bomb,
         "application/zip",
         {413},
         "The archive expands to more than"},
        {"declares a size smaller than it holds",
         with_declared_size(bomb, "bomb.md", 1000),
         "application/zip",
         {413, 422},
         "The archive "},
        {"not a zip",
         "PK\x03\x04 but nothing more",
         "application/zip",
         {422},
         "The archive cannot be read: "},
        {"cut short",
         bomb.substr(0, bomb.size() / 2),
         "application/zip",
         {422},
         "The archive cannot be read: "},
        {"another type", "{}", "application/json", {415}, "Import takes a zip or a CSV file"},
        {"empty", "", "application/zip", {422}, "The file is empty"},
    };
    for (const auto& test : cases) {
        auto result = import(*c, test.bytes, test.type);
        ASSERT_TRUE(result) << test.what;
        EXPECT_TRUE(std::find(test.statuses.begin(), test.statuses.end(), result->status) !=
                    test.statuses.end())
            << test.what << ": " << result->status << " " << result->body;
        EXPECT_TRUE(json_of(result)["detail"].get<std::string>().starts_with(test.detail_start))
            << test.what << ": " << result->body;
    }
    // The cases all used this one account, so a note left by any of them would show here.
    EXPECT_EQ(json_of(c->Get("/api/notes")).size(), 0u) << "nothing half-imported";
}

TEST_F(Transfer, ImportsTakeFilesPastTheCommonBodyLimitButNotPastTheirOwn) {
    auto c = fresh_account();
    // Random bytes hardly compress, so the posted archive stays near 3 MiB, a size /api/notes
    // refuses below. That also gives a budget near 300 MiB, so the 5 MiB of "huge.md" fail on
    // their length alone. The fixed seed makes the same bytes in each run.
    std::string photo(3 * kMiB, '\0');
    std::mt19937 random(7);
    for (auto& byte : photo) byte = static_cast<char>(random());
    auto result = import(
        *c, zip_of({{"photo.jpg", photo}, {"note.md", "# Note"}, {"huge.md", std::string(5 * kMiB, 'a')}}));
    ASSERT_EQ(result->status, 200) << result->body;
    EXPECT_EQ(json_of(result)["imported"]["notes"], 1);
    EXPECT_EQ(json_of(result)["skipped"][1],
              json({{"name", "huge.md"},
                    {"reason", "Longer than a note or document may be (1000000 characters)"}}));

    // Each length is over its path's own limit: one byte past 100 MiB for imports, while uploads
    // and notes have lower ones.
    for (const auto& [path, length] :
         std::vector<std::pair<std::string, std::uint64_t>>{{"/api/import", 100 * kMiB + 1},
                                                            {"/api/knowledge/upload", 21 * kMiB},
                                                            {"/api/notes", 3 * kMiB}}) {
        // Only headers are sent, with a length but no body, so an answer can come only if the
        // server decides on the declared length. If it waited for the body, read_until would not
        // find the end of the answer's headers.
        RawHttpStream raw(server->port());
        raw.send("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-API-Key: " + kTestApiKey +
                 "\r\nAuthorization: Bearer " + owner.token +
                 "\r\nContent-Type: application/zip\r\nContent-Length: " + std::to_string(length) +
                 "\r\n\r\n");
        ASSERT_TRUE(raw.read_until("\r\n\r\n")) << path;
        EXPECT_EQ(raw.status(), 413) << path << " answered before its body was sent";
    }
}

}  // namespace

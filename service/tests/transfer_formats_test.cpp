// The file formats of export and import on their own: safe names, archive paths, front matter, notes as
// Markdown, CSV, plain text and what archives may expand to.
#include <gtest/gtest.h>

#include "errors.hpp"
#include "plain_text.hpp"
#include "transfer/csv.hpp"
#include "transfer/entry_path.hpp"
#include "transfer/front_matter.hpp"
#include "transfer/import_limits.hpp"
#include "transfer/note_file.hpp"
#include "transfer/safe_file_name.hpp"
#include "zip_fixture.hpp"

using namespace wexly;
using namespace wexly::testing;

namespace {

// Feeds fixed input straight to the helpers of export and import, with no server and no store.
// Tables of cases hold input beside the expected result. Where writing and reading both exist, as
// for notes and CSV fields, a value is written, read back and compared, so both sides must change
// together. Refusals show as an empty result, an error on the record or an ApiError.
TEST(TransferNames, FileNamesAreSafeEverywhere) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Plan", "Plan"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"line\nbreak\ttab", "line_break_tab"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {".hidden", "hidden"},
        {"trailing dots...  ", "trailing dots"},
        {"CON", "_CON"},
        {"com1.txt", "_com1.txt"},
        {"Console", "Console"},
        {"", "Untitled"},
        {" . ", "Untitled"},
        {"Привет, мир 🌍", "Привет, мир 🌍"},
        {"bad \xff byte", "bad _ byte"},
    };
    for (const auto& [name, safe] : cases) EXPECT_EQ(safe_file_name(name), safe) << name;

    // The name is 100 + 30 + 1 = 131 bytes, past the 120 allowed, and its run of lone \xC3 bytes
    // is not UTF-8, so replacing bad bytes and cutting must work together.
    auto long_name = safe_file_name(std::string(100, 'x') + std::string(30, '\xC3') + "\xA9");
    EXPECT_LE(long_name.size(), 120u);
    // 119 bytes plus a two-byte character make 121, so a cut at byte 120 would split the last
    // character.
    EXPECT_TRUE(is_utf8(safe_file_name(std::string(119, 'x') + "é")))
        << "cut between characters, never inside one";
}

TEST(TransferNames, ClashesInOneFolderAreNumberedWhateverTheirCase) {
    FolderNames names;
    EXPECT_EQ(names.claim("Plan", ".md"), "Plan.md");
    EXPECT_EQ(names.claim("plan", ".md"), "plan (2).md");
    EXPECT_EQ(names.claim("PLAN", ".md"), "PLAN (3).md");
    EXPECT_EQ(names.claim("Plan", ""), "Plan") << "a folder and a file of another extension do not clash";
    // "plan (2).md" was given out above and case is ignored, so this name gets a number of its own
    // behind the one it already has.
    EXPECT_EQ(names.claim("Plan (2)", ".md"), "Plan (2) (2).md");
}

TEST(TransferNames, ArchivePathsNeverLeaveTheArchive) {
    for (const std::string& hostile : std::vector<std::string>{
             "../evil.md", "notes/../../evil.md", "/etc/passwd", "\\windows\\evil.md", "C:\\evil.md",
             "c:evil.md", "a\\..\\..\\evil.md", "..", std::string("a\0b.md", 6), std::string("bad\xff.md")})
        EXPECT_FALSE(entry_path(hostile)) << hostile;

    // Both kinds of slash separate folders and the "." segment is dropped, which leaves Vault,
    // Work and the file.
    auto path = entry_path("Vault\\Work/./Ideen für 2026.md");
    ASSERT_TRUE(path);
    EXPECT_EQ(path->folders, (std::vector<std::string>{"Vault", "Work"}));
    EXPECT_EQ(path->file, "Ideen für 2026.md");
    auto folder = entry_path("Vault/Work/");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->file, "");
    EXPECT_EQ(folder->folders.size(), 2u);
}

TEST(TransferFrontMatter, ReadsFlatFieldsAndLeavesTheRest) {
    struct Case {
        std::string text;
        std::map<std::string, std::string> fields;
        std::string body;
    };
    // A block counts only if it starts the text and is closed by "---" or "..."; otherwise the
    // whole text stays the body. Keys come back in lower case, as with "Title".
    const std::vector<Case> cases = {
        {"---\ntitle: Plain\ntags:\n  - a\n---\nBody", {{"title", "Plain"}, {"tags", ""}}, "Body"},
        {"---\r\nTitle: \"Quoted \\\"one\\\"\\n\"\r\n---\r\nBody", {{"title", "Quoted \"one\"\n"}}, "Body"},
        {"---\ntitle: 'It''s'\npinned: true\n...\n", {{"title", "It's"}, {"pinned", "true"}}, ""},
        {"---\ntitle: never closed\nBody", {}, "---\ntitle: never closed\nBody"},
        {"No front matter\n---\n", {}, "No front matter\n---\n"},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        auto front = split_front_matter(c.text);
        auto expected = c.fields;
        // An empty value in a case marks a key that must be missing from the result: "tags" holds
        // a list, which is not a flat field.
        std::erase_if(expected, [](const auto& field) { return field.second.empty(); });
        EXPECT_EQ(front.fields, expected) << c.text;
        EXPECT_EQ(front.body, c.body) << c.text;
    }
}

TEST(TransferNoteFiles, ANoteComesBackFromItsFileExactly) {
    // The content itself opens like front matter and mixes \r\n with \n, so it comes back whole
    // only if the reader stops at the end of the block the writer added.
    NoteRecord note{"id",
                    "Title: with \"quotes\"\nand a line",
                    "---\nnot: front matter\n---\r\nText\n",
                    {},
                    true,
                    "2026-03-05T09:04:00.123Z",
                    "2026-03-06T10:00:00.000Z",
                    3};
    auto file = note_markdown(note);
    auto read = read_markdown_note(file, "ignored");
    EXPECT_EQ(read.title, note.title);
    EXPECT_EQ(read.content, note.content);
    EXPECT_TRUE(read.pinned);
    EXPECT_NE(file.find("created: \"2026-03-05T09:04:00.123Z\""), std::string::npos);

    NoteRecord untitled = note;
    untitled.title = "";
    // "stem" is the fallback for a file that names no title; a title written as empty must not
    // take it.
    EXPECT_EQ(read_markdown_note(note_markdown(untitled), "stem").title, "") << "an empty title stays empty";
}

TEST(TransferNoteFiles, TitlesOfOtherProgramsFiles) {
    struct Case {
        std::string text;
        std::string title;
        std::string content;
    };
    // The title comes from front matter, then from the first "# " heading without its closing "#",
    // then from the given name. A heading stays in the content.
    const std::vector<Case> cases = {
        {"---\ntitle: From front\n---\n# Heading\nText", "From front", "# Heading\nText"},
        {"Intro\n# First heading #\n# Second", "First heading", "Intro\n# First heading #\n# Second"},
        {"## Not a title\n#Nor this\nText", "file name", "## Not a title\n#Nor this\nText"},
        {"---\ntags: [a]\n---\n", "file name", ""},
    };
    for (const auto& c : cases) {
        auto note = read_markdown_note(c.text, "file name");
        EXPECT_EQ(note.title, c.title) << c.text;
        EXPECT_EQ(note.content, c.content) << c.text;
        EXPECT_FALSE(note.pinned);
    }
    EXPECT_EQ(file_stem("Plan.v2.md"), "Plan.v2");
    EXPECT_EQ(file_stem(".md"), ".md");
}

TEST(TransferCsv, ReadsQuotedFieldsAndNamesLines) {
    std::string text =
        "title,description\r\n"
        "\"Comma, inside\",\"Two\r\nlines\"\r\n"
        "\r\n"
        "\"Quote \"\"here\"\"\",plain\n"
        "\"Closed\"early,x\n"
        "last,row,\n"
        "\"never closed,x\n";
    CsvReader reader(text);
    struct Expected {
        std::size_t line;
        std::vector<std::string> fields;
        bool error;
    };
    const std::vector<Expected> expected = {
        {1, {"title", "description"}, false},    {2, {"Comma, inside", "Two\r\nlines"}, false},
        {5, {"Quote \"here\"", "plain"}, false}, {6, {}, true},
        {7, {"last", "row", ""}, false},         {8, {}, true},
    };
    for (const auto& e : expected) {
        auto record = reader.next();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->line, e.line);
        EXPECT_EQ(!record->error.empty(), e.error) << record->error;
        if (!e.error) {
            EXPECT_EQ(record->fields, e.fields);
        }
    }
    EXPECT_FALSE(reader.next());
}

TEST(TransferCsv, WrittenFieldsReadBackTheSame) {
    const std::vector<std::string> values = {"plain",      "",         "a,b", "say \"hi\"",
                                             "two\nlines", " padded ", "ünï"};
    std::string line;
    // An empty line means no field was written yet, so the first value must not write as nothing;
    // here it is "plain".
    for (const auto& value : values) line += (line.empty() ? "" : ",") + csv_field(value);
    CsvReader reader(line);
    auto record = reader.next();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->fields, values);
}

TEST(TransferPlainText, KeepsTextAndRefusesBinaries) {
    // The byte order mark is dropped, and both \r\n and a lone \r become \n.
    EXPECT_EQ(plain_text("\xEF\xBB\xBFLine\r\nnext\rlast\n"), "Line\nnext\nlast\n");
    EXPECT_EQ(plain_text("Ωμέγα 🌍"), "Ωμέγα 🌍");
    // The strings break different rules: a NUL, bytes UTF-8 never uses, an overlong form, a
    // surrogate, a value past U+10FFFF and a sequence cut short.
    for (const std::string& binary : std::vector<std::string>{
             std::string("a\0b", 3), std::string("\xff\xfe"), std::string("\xC0\xAF"),
             std::string("\xED\xA0\x80"), std::string("\xF4\x90\x80\x80"), std::string("\xE2\x82")})
        EXPECT_FALSE(plain_text(binary)) << binary;
}

TEST(TransferLimits, ExpansionBudget) {
    constexpr std::uint64_t MiB = 1024 * 1024;
    // A hundred times 1000 bytes is under 1 MiB, so the floor applies; 2 MiB gives 200 MiB; 100
    // MiB would give 10000 MiB and is held at 500 MiB.
    EXPECT_EQ(expansion_budget(1000), 1 * MiB) << "a small archive may always expand a little";
    EXPECT_EQ(expansion_budget(2 * MiB), 200 * MiB);
    EXPECT_EQ(expansion_budget(100 * MiB), 500 * MiB);
}

TEST(TransferZip, BrokenArchivesAreRefusedWithTheReason) {
    auto archive = zip_of({{"a.md", "# A\nText"}});
    // A zip keeps its central directory at the end, so the first half of the bytes lacks it.
    const std::vector<std::string> broken = {
        "not a zip at all",
        archive.substr(0, archive.size() / 2),
    };
    for (const auto& bytes : broken) {
        try {
            ZipReader reader(bytes);
            for (const auto& entry : reader.entries()) reader.read(entry);
            ADD_FAILURE() << "read a broken archive";
        } catch (const ApiError& refusal) {
            EXPECT_EQ(refusal.status(), 422);
            EXPECT_TRUE(std::string(refusal.what()).starts_with("The archive cannot be read: "))
                << refusal.what();
        }
    }
}

}  // namespace

// Where an import puts what it reads: one user's records, made through the repositories like records
// made one at a time, so revisions, search and change events stay right. A record that breaks a limit
// is skipped with the reason, under the name of the file or line it came from.
#pragma once

#include "store/document_repository.hpp"
#include "store/task_repository.hpp"
#include "transfer/import_summary.hpp"
#include "transfer/zip_reader.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace wexly {

// When a record was made and last changed, as the file says; kept when both are times as this service
// writes them, so that an export comes back with its order and dates.
struct RecordTimes {
    std::optional<std::string> created_at;
    std::optional<std::string> updated_at;
};

struct ImportedNote {
    std::string title;
    std::string content;
    bool pinned = false;
    std::optional<std::string> collection_id;
    RecordTimes times;
};

struct ImportedMessage {
    std::string role;  // "user" or "assistant"
    std::string content;
};

class ImportTarget {
public:
    ImportTarget(Connection& db, std::string user_id) : db_(db), user_id_(std::move(user_id)) {}

    ImportSummary& summary() { return summary_; }

    // The bytes of a file of the archive, or nothing, with the file skipped, when it alone cannot be read.
    std::optional<std::string> read(ZipReader& zip, const ZipEntry& entry);
    // The same for the text of one note or document, which is never inflated when it says it is larger
    // than such a text may be.
    std::optional<std::string> read_text(ZipReader& zip, const ZipEntry& entry);

    // How a name finds its collection or column. `shared`: any of that name, so that the notes of one
    // folder or the tasks of one column name meet. `own`: one that no other `own` request was given,
    // so that two collections of the same name in an export stay two.
    enum class Match { shared, own };

    // The user's collection or column of that name, made when missing: an import into a workspace that
    // has them already fills them rather than doubling them. The name is cut to the longest a name may be.
    std::string collection(const std::string& name, Match match = Match::shared,
                           const std::optional<std::string>& icon = std::nullopt);
    std::string column(const std::string& name, Match match = Match::shared);
    // The board's first column; a board without columns gets the usual first ones.
    std::string first_column();

    void note(const std::string& source, const ImportedNote& note);
    // `progress` is set after the task is made, since a new task has none.
    void task(const std::string& source, const NewTask& task, std::optional<std::int64_t> progress,
              const RecordTimes& times = {});
    void document(const std::string& source, const NewDocument& document, const RecordTimes& times = {});
    void conversation(const std::string& source, const std::string& title,
                      const std::vector<ImportedMessage>& messages, const RecordTimes& times = {});

private:
    // Stamps a record just made with the times it had where it came from. `table` is a fixed name.
    void keep_times(const char* table, const std::string& id, const RecordTimes& times);
    // Runs the limit checks; false, with the entry skipped, when one refuses.
    template <typename Checks>
    bool fits(const std::string& source, Checks checks);

    Connection& db_;
    std::string user_id_;
    ImportSummary summary_;
    // The user's collections and columns by name, read on first use.
    struct Named {
        std::multimap<std::string, std::string> ids;
        std::set<std::string> owned;  // handed out to an `own` request
        // An id of that name as `match` allows, if any.
        std::optional<std::string> find(const std::string& name, Match match);
    };
    std::optional<Named> collections_;
    std::optional<Named> columns_;
};

}  // namespace wexly

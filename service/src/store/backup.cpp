// Online backup: one read transaction on the live file for the whole copy, written to a
// temporary name beside the target that takes the target's name only once it reads back whole.
#include "store/backup.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace wexly {

namespace {

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;

DatabaseHandle open(const std::filesystem::path& path, int flags, const std::string& what) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot open " + what + " " + path.string() + ": " +
                                 (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    sqlite3_busy_timeout(raw, 10000);
    return db;
}

void copy_pages(sqlite3* from, sqlite3* to) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) throw std::runtime_error(std::string("cannot start the backup: ") + sqlite3_errmsg(to));
    // All pages in one step: the source stays one snapshot, whatever the service writes meanwhile.
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("the backup failed: ") + sqlite3_errstr(rc));
}

void check_whole(sqlite3* copy) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(copy, "PRAGMA integrity_check", -1, &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("cannot check the copy: ") + sqlite3_errmsg(copy));
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> check(raw, &sqlite3_finalize);
    std::string verdict;
    if (sqlite3_step(raw) == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (verdict != "ok") throw std::runtime_error("the copy did not pass its integrity check: " + verdict);
}

// An empty file of its own beside the target, made with O_EXCL: a file of that name that was there
// already (someone's own "backup.db.partial") is never touched.
std::filesystem::path new_partial_file(const std::filesystem::path& target) {
    std::string name = target.string() + ".partial-XXXXXX";
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        throw std::runtime_error("cannot write beside " + target.string() + ": " + std::strerror(errno));
    ::close(fd);
    return name;
}

}  // namespace

void back_up_database(const std::filesystem::path& database, const std::filesystem::path& target) {
    if (!std::filesystem::exists(database))
        throw std::runtime_error("the database " + database.string() + " does not exist");
    if (std::filesystem::exists(target))
        throw std::runtime_error(target.string() + " already exists; choose a new file for the backup");
    const auto partial = new_partial_file(target);
    try {
        auto source = open(database, SQLITE_OPEN_READONLY, "the database");
        {
            auto copy = open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "the backup file");
            copy_pages(source.get(), copy.get());
            check_whole(copy.get());
        }
        // A hard link never replaces a file that appeared meanwhile, unlike a rename.
        if (::link(partial.c_str(), target.c_str()) != 0)
            throw std::runtime_error("cannot write " + target.string() + ": " + std::strerror(errno));
        std::filesystem::remove(partial);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

}  // namespace wexly

// SQLite access for the profile: every SQL text of the store is in this file.
#include "engine/store/profile_db.hpp"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sqlite3.h>

namespace engine {

namespace {

// BETWEEN rather than IN (1, 2, 3): an IN list builds a temporary table on every write, doubling its cost.
constexpr const char* createSql = "CREATE TABLE IF NOT EXISTS profile("
                                  "key TEXT PRIMARY KEY NOT NULL, "
                                  "type INTEGER NOT NULL CHECK (type BETWEEN 1 AND 3), "
                                  "value) WITHOUT ROWID";
constexpr const char* putSql = "INSERT INTO profile(key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* clearSql = "DELETE FROM profile";
// One name serves every level: SQLite's RELEASE and ROLLBACK TO take the innermost savepoint of that name.
constexpr const char* beginSql = "SAVEPOINT profile_write";
constexpr const char* releaseSql = "RELEASE profile_write";
constexpr const char* rollbackSql = "ROLLBACK TO profile_write";

// Another process (the profile command while the game runs) may hold the write lock for a moment.
constexpr int busyTimeoutMs = 2000;

// Relative names get a "./" so that SQLite never takes one for a URI ("file:...") or for ":memory:".
std::string sqliteName(const std::string& path) {
    return !path.empty() && path.front() == '/' ? path : "./" + path;
}

bool isDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : "";
}

struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

} // namespace

ProfileDb::~ProfileDb() {
    close();
}

void ProfileDb::close() {
    for (sqlite3_stmt** statement :
         {&putStatement, &clearStatement, &beginStatement, &releaseStatement, &rollbackStatement}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    // close_v2 also copes with statements of a failed open that are finalized after it.
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

ProfileDb::OpenResult ProfileDb::open(const std::string& path, Rows& rows, std::string& reason) {
    close();
    rows.clear();
    int rc =
        sqlite3_open_v2(sqliteName(path).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        close();
        return OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // SQLite opens a file it may not write read-only without an error; writes would fail later.
    bool readOnly = sqlite3_db_readonly(db, "main") == 1;

    // Everything is checked and read before anything is written: setting the journal mode rewrites the
    // header, and a damaged file must be moved aside exactly as it was found.
    bool fresh = false;
    if (OpenResult result = check(fresh, reason); result != OpenResult::Ok) return result;
    if (!fresh) {
        if (OpenResult result = load(rows, reason); result != OpenResult::Ok) return result;
    }
    if (!readOnly) {
        // Durability: in WAL mode a commit has written its frames to the -wal file (write(2), into the
        // kernel's page cache) before sqlite3_step returns, so a value survives the process being killed
        // right after. synchronous=NORMAL skips the fsync per commit, which costs milliseconds; only a power
        // loss or OS crash can then lose the last commits, and the file stays consistent even so. Where WAL
        // is unavailable SQLite keeps its rollback journal, which is as durable, only slower.
        if (sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
            (fresh && sqlite3_exec(db, createSql, nullptr, nullptr, nullptr) != SQLITE_OK))
            return sqliteFailure(reason);
    }
    if (readOnly) {
        close();
        return OpenResult::ReadOnly;
    }
    for (auto [sql, statement] :
         {std::pair{putSql, &putStatement}, std::pair{clearSql, &clearStatement},
          std::pair{beginSql, &beginStatement}, std::pair{releaseSql, &releaseStatement},
          std::pair{rollbackSql, &rollbackStatement}}) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
            return sqliteFailure(reason);
    }
    return OpenResult::Ok;
}

ProfileDb::OpenResult ProfileDb::check(bool& fresh, std::string& reason) {
    Statement verdict;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &verdict.handle, nullptr) != SQLITE_OK ||
        sqlite3_step(verdict.handle) != SQLITE_ROW)
        return sqliteFailure(reason);
    if (std::string text = columnText(verdict.handle, 0); text != "ok") {
        reason = "it fails the integrity check: " + text;
        return failWith(OpenResult::Damaged);
    }

    Statement columns;
    if (sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('profile') ORDER BY cid", -1,
                           &columns.handle, nullptr) != SQLITE_OK)
        return sqliteFailure(reason);
    std::vector<std::pair<std::string, int>> found;
    int rc;
    while ((rc = sqlite3_step(columns.handle)) == SQLITE_ROW)
        found.emplace_back(columnText(columns.handle, 0), sqlite3_column_int(columns.handle, 1));
    if (rc != SQLITE_DONE) return sqliteFailure(reason);
    if (found.empty()) {
        Statement objects;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &objects.handle, nullptr) !=
                SQLITE_OK ||
            sqlite3_step(objects.handle) != SQLITE_ROW)
            return sqliteFailure(reason);
        if (sqlite3_column_int(objects.handle, 0) == 0) {
            fresh = true;
            return OpenResult::Ok;
        }
        reason = "it is a database without a profile table";
        return failWith(OpenResult::Damaged);
    }
    const std::vector<std::pair<std::string, int>> expected = {{"key", 1}, {"type", 0}, {"value", 0}};
    if (found != expected) {
        reason = "its profile table has other columns";
        return failWith(OpenResult::Damaged);
    }
    return OpenResult::Ok;
}

ProfileDb::OpenResult ProfileDb::load(Rows& rows, std::string& reason) {
    Statement select;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM profile", -1, &select.handle, nullptr) !=
        SQLITE_OK)
        return sqliteFailure(reason);
    int rc;
    while ((rc = sqlite3_step(select.handle)) == SQLITE_ROW) {
        sqlite3_stmt* row = select.handle;
        std::string key = columnText(row, 0);
        bool textKey = sqlite3_column_type(row, 0) == SQLITE_TEXT;
        sqlite3_int64 type = sqlite3_column_int64(row, 1);
        int stored = sqlite3_column_type(row, 2);
        bool fits = textKey;
        if (fits && type == static_cast<int>(ValueType::Int) && stored == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(row, 2);
            fits = value >= std::numeric_limits<std::int32_t>::min() &&
                   value <= std::numeric_limits<std::int32_t>::max();
            if (fits) rows.emplace_back(std::move(key), static_cast<std::int32_t>(value));
        } else if (fits && type == static_cast<int>(ValueType::Float) && stored == SQLITE_FLOAT) {
            double value = sqlite3_column_double(row, 2);
            fits = !std::isfinite(value) || std::fabs(value) <= FLT_MAX; // a wider double cannot be a float
            if (fits) rows.emplace_back(std::move(key), static_cast<float>(value));
        } else if (fits && type == static_cast<int>(ValueType::Float) && stored == SQLITE_NULL) {
            rows.emplace_back(std::move(key), std::numeric_limits<float>::quiet_NaN());
        } else if (fits && type == static_cast<int>(ValueType::String) && stored == SQLITE_TEXT) {
            rows.emplace_back(std::move(key), columnText(row, 2));
        } else {
            fits = false;
        }
        if (!fits) {
            reason = "the row of key \"" + key + "\" does not hold a value of its type";
            return failWith(OpenResult::Damaged);
        }
    }
    if (rc != SQLITE_DONE) return sqliteFailure(reason);
    return OpenResult::Ok;
}

ProfileDb::OpenResult ProfileDb::sqliteFailure(std::string& reason) {
    reason = sqlite3_errmsg(db);
    return failWith(isDamage(sqlite3_extended_errcode(db)) ? OpenResult::Damaged : OpenResult::Unavailable);
}

ProfileDb::OpenResult ProfileDb::failWith(OpenResult result) {
    // A damaged file is kept as it was found, for whoever looks into it later: no checkpoint into it on
    // close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
    return result;
}

bool ProfileDb::put(const std::string& key, const ProfileValue& value, std::string& error) {
    if (!putStatement) {
        error = "the profile file is not open";
        return false;
    }
    // SQLITE_STATIC: the strings outlive the statement's run, and run() unbinds them afterwards.
    sqlite3_bind_text(putStatement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(putStatement, 2, static_cast<int>(typeOf(value)));
    if (auto i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(putStatement, 3, *i);
    } else if (auto f = std::get_if<float>(&value)) {
        if (std::isnan(*f))
            sqlite3_bind_null(putStatement, 3);
        else
            sqlite3_bind_double(putStatement, 3, *f);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(putStatement, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return run(putStatement, error);
}

bool ProfileDb::clear(std::string& error) {
    return run(clearStatement, error);
}

bool ProfileDb::begin(std::string& error) {
    return run(beginStatement, error);
}

bool ProfileDb::release(std::string& error) {
    return run(releaseStatement, error);
}

bool ProfileDb::rollback(std::string& error) {
    // ROLLBACK TO undoes the writes but keeps the savepoint open; the release then closes it empty.
    return run(rollbackStatement, error) && run(releaseStatement, error);
}

bool ProfileDb::run(sqlite3_stmt* statement, std::string& error) {
    if (!statement) {
        error = "the profile file is not open";
        return false;
    }
    int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool ProfileDb::backupTo(const std::string& target, std::string& error) {
    if (!db) {
        error = "the profile file is not open";
        return false;
    }
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(sqliteName(target).c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
        if (!backup) {
            rc = sqlite3_errcode(copy);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            int finish = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finish : rc;
        }
    }
    if (rc != SQLITE_OK) error = sqlite3_errstr(rc);
    sqlite3_close_v2(copy);
    // An incomplete copy is ours and would only mislead: it goes.
    if (rc != SQLITE_OK) std::remove(target.c_str());
    return rc == SQLITE_OK;
}

std::int64_t ProfileDb::totalChanges() const {
    return db ? sqlite3_total_changes64(db) : 0;
}

} // namespace engine

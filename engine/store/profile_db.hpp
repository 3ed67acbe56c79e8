// The profile's SQLite file: checking and loading it, writing one key, clearing, backing up.
#pragma once

#include "engine/store/profile_value.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The file holds one table, and any other tables are left alone:
//
//   CREATE TABLE profile(
//       key   TEXT PRIMARY KEY NOT NULL,                  -- case-sensitive (binary collation)
//       type  INTEGER NOT NULL CHECK (type BETWEEN 1 AND 3), -- ValueType: 1 int, 2 float, 3 string
//       value                                             -- no declared type, so SQLite keeps what is bound
//   ) WITHOUT ROWID
//
// An int is stored as INTEGER, a float as REAL (NULL for NaN, which SQLite cannot keep as REAL), a string as
// TEXT. Keys and values only ever reach SQLite as bound parameters.
class ProfileDb {
public:
    enum class OpenResult {
        Ok,          // open for writing, rows loaded
        ReadOnly,    // rows loaded, but nothing can be written back
        Damaged,     // not a database, corrupt, or not shaped like a profile; closed and left as it was
        Unavailable, // cannot be opened or read (folder missing or unwritable, I/O error, locked)
    };
    using Rows = std::vector<std::pair<std::string, ProfileValue>>;

    ProfileDb() = default;
    ~ProfileDb();
    ProfileDb(const ProfileDb&) = delete;
    ProfileDb& operator=(const ProfileDb&) = delete;

    // Creates the table in a new or empty file. On anything but Ok the file is closed again, and `reason`
    // says what went wrong.
    OpenResult open(const std::string& path, Rows& rows, std::string& reason);
    void close();

    // Each call is its own transaction, committed before it returns, unless a savepoint is open.
    bool put(const std::string& key, const ProfileValue& value, std::string& error);
    // Savepoints nest: the writes after begin() are committed by the release of the outermost one, or
    // undone by rollback(), which also closes the savepoint.
    bool begin(std::string& error);
    bool release(std::string& error);
    bool rollback(std::string& error);
    bool clear(std::string& error);
    // A consistent copy of the whole file, written to a new standalone file (no journal beside it).
    bool backupTo(const std::string& target, std::string& error);

    // Rows inserted, updated or deleted since the file was opened.
    std::int64_t totalChanges() const;

private:
    OpenResult check(bool& fresh, std::string& reason);
    OpenResult load(Rows& rows, std::string& reason);
    // Close after a failed open: by SQLite's error code, or with the result given.
    OpenResult sqliteFailure(std::string& reason);
    OpenResult failWith(OpenResult result);
    bool run(sqlite3_stmt* statement, std::string& error);

    sqlite3* db = nullptr;
    sqlite3_stmt* putStatement = nullptr;
    sqlite3_stmt* clearStatement = nullptr;
    sqlite3_stmt* beginStatement = nullptr;
    sqlite3_stmt* releaseStatement = nullptr;
    sqlite3_stmt* rollbackStatement = nullptr;
};

} // namespace engine

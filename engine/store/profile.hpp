// The player's profile: int, float and string values under case-sensitive keys, kept in memory and in a file.
#pragma once

#include "engine/store/profile_paths.hpp"
#include "engine/store/profile_value.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Log;
class ProfileDb;

// Every value is loaded at open; reads touch only memory and never allocate (getString copies the value
// out, getStringRef does not). A write whose value is already stored under the same type costs no I/O,
// because components write some keys every frame; any other write is committed to the file before it
// returns. Reading a key under another type than it holds gives that type's default, and writing it with
// another type replaces it.
//
// The file is SQLite (layout in profile_db.hpp). A file that is not a sound profile is renamed to
// "<path>.damaged-YYYYMMDD-HHMMSS", kept, and a fresh profile starts in its place. When the file cannot be
// opened or written, the profile carries on in memory: isPersistent() turns false and statusMessage() gives
// the note to show. Neither case throws or ends the game; each is one line in the log.
//
// Several writes that must land together (a purchase: the car and its price) go inside a Transaction.
//
// Not thread-safe: use it from the game thread.
class Profile {
public:
    class Transaction;

    struct Entry {
        std::string key;
        ValueType type;
        std::string value; // as toText() writes it
    };

    // Never null. The log must outlive the profile: a later write failure is reported to it.
    static std::unique_ptr<Profile> open(const std::string& path, Log& log);
    // Nothing is saved, by request: statusMessage() stays empty.
    static std::unique_ptr<Profile> inMemory();

    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;
    // Valid until the key is next written or the profile is reset.
    const std::string& getStringRef(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    // Under the value's own type.
    void set(std::string_view key, const ProfileValue& value);

    // Every key, sorted by key.
    std::vector<Entry> entries() const;
    std::optional<Entry> entry(std::string_view key) const;

    bool isPersistent() const;
    // The file this profile was opened on; empty for inMemory().
    std::string path() const;
    // Empty while values are saved (and for inMemory()); the on-screen note once they are not.
    std::string statusMessage() const;

    // Copies the file to "<path>.backup-YYYYMMDD-HHMMSS" (kept), then removes every key. Returns false, and
    // keeps every key, when the copy or the removal failed or a transaction is open. In memory there is
    // nothing to copy: the keys go and `backupPath` is set empty.
    bool reset(std::string* backupPath);

    // Transactions open now (nested ones count each).
    int openTransactions() const { return transactionDepth; }

    // Rows written to the file since it was opened: lets tests prove that unchanged writes do no I/O.
    std::int64_t storageWrites() const;

    // Changes whenever a stored value does (a write of another value, a rollback, a reset) and never
    // repeats within a process, even across profiles: a value read at one revision still holds while the
    // profile shows the same one, which lets a reader asked every frame skip the key lookup.
    std::uint64_t revision() const { return revisionStamp; }

private:
    friend class Transaction;
    // A key's value before a write made inside a transaction; none when the key was absent.
    struct Undo {
        std::string key;
        std::optional<ProfileValue> before;
    };

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Values = std::unordered_map<std::string, ProfileValue, KeyHash, std::equal_to<>>;

    Profile();
    void attach();
    void runInMemory(const std::string& logLine);
    void save(const std::string& key, const ProfileValue& value);
    template <class T> const T* find(std::string_view key) const;
    template <class T, class Arg> void write(std::string_view key, Arg value);
    void remember(const std::string& key, const ProfileValue* before);
    std::size_t beginTransaction();
    bool commitTransaction();
    void rollbackTransaction(std::size_t mark);
    void lostFile(const std::string& error);
    void changed();

    Log* log = nullptr;
    std::string filePath;
    std::string status;
    std::unique_ptr<ProfileDb> db; // null while in memory
    Values values;
    const std::string noString;
    int transactionDepth = 0;
    std::vector<Undo> undoLog; // writes of the open transactions, oldest first
    std::uint64_t revisionStamp = 0;
};

// Writes made through the profile while a Transaction is open reach memory at once, as any write does, and
// the file all together when the outermost open transaction commits; a kill or crash before that leaves
// the file without any of them. A transaction that ends without commit() is rolled back: memory and file
// return to what they held when it began. Transactions nest (an inner one joins the outer, which still
// decides); close them in the reverse order of opening, as scopes do.
//
// If the file fails during a transaction, the profile carries on in memory, as after any failed write: the
// file keeps none of the transaction's writes and memory keeps them all.
class Profile::Transaction {
public:
    explicit Transaction(Profile& profile);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // True when the writes are in the file (an inner transaction: handed to the outer one), or the profile
    // was opened in memory; false when the file could not take them (they stay in memory). Once only.
    bool commit();
    // Undoes every write made since the transaction began. Once only; the destructor calls it otherwise.
    void rollback();

private:
    Profile* profile;
    std::size_t mark;
    bool open = true;
};

} // namespace engine

// The profile's in-memory cache and when it reaches the file.
#include "engine/store/profile.hpp"

#include "engine/core/log.hpp"
#include "engine/store/profile_db.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace engine {

namespace {

// Holds the profile's values in memory and writes each change through to a database file while one
// is attached. Getters read the map alone; setters go through write(), which skips equal values,
// logs the old one for undo inside a transaction, takes a new revision stamp and saves. A null db
// means memory only: a file that cannot be opened or written is dropped, and the profile carries
// on without it. Transactions nest, pairing a mark in the shared undo log with a begin in the
// file, so memory and file are undone together.
static_assert(sizeof(int) == sizeof(std::int32_t), "the profile's ints are 32-bit");

constexpr const char* temporaryNote = "Profile could not be saved: running on a temporary profile";

bool sameValue(const ProfileValue& stored, std::int32_t value) {
    // A value held under another type counts as different, so writing int 1 over float 1.0
    // replaces it and changes the key's type.
    auto held = std::get_if<std::int32_t>(&stored);
    return held && *held == value;
}

// Bitwise, so that NaN written again counts as unchanged and 0.0 over -0.0 as a change.
bool sameValue(const ProfileValue& stored, float value) {
    auto held = std::get_if<float>(&stored);
    // 0.0f and -0.0f have the bits 0x00000000 and 0x80000000, so they differ here although ==
    // calls them equal.
    return held && std::bit_cast<std::uint32_t>(*held) == std::bit_cast<std::uint32_t>(value);
}

bool sameValue(const ProfileValue& stored, std::string_view value) {
    auto held = std::get_if<std::string>(&stored);
    return held && *held == value;
}

} // namespace

Profile::Profile() {
    changed(); // a fresh stamp of its own, not one a freed profile at the same address held
}
Profile::~Profile() = default;

std::unique_ptr<Profile> Profile::open(const std::string& path, Log& log) {
    std::unique_ptr<Profile> profile(new Profile());
    profile->log = &log;
    profile->filePath = path;
    try {
        profile->attach();
    } catch (const std::exception& e) {
        // The exception may have come after some rows were copied in; the temporary profile starts
        // empty, not half filled.
        profile->values.clear();
        profile->runInMemory("Profile file " + path + " cannot be opened (" + e.what() +
                             "); running on a temporary profile, nothing will be saved");
    }
    profile->changed(); // the stored values are in
    return profile;
}

std::unique_ptr<Profile> Profile::inMemory() {
    return std::unique_ptr<Profile>(new Profile());
}

// Ends either with db set and the stored values loaded, or in runInMemory() with a logged reason.
// The file is held in a local until it has proved usable, so each early return also closes it.
void Profile::attach() {
    const std::string unsaved = "; running on a temporary profile, nothing will be saved";
    if (filePath.empty()) return runInMemory("No profile file given" + unsaved);
    std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec)
        return runInMemory("Profile file " + filePath + " cannot be opened (cannot create folder " +
                           folder.string() + ": " + ec.message() + ")" + unsaved);

    auto file = std::make_unique<ProfileDb>();
    ProfileDb::Rows rows;
    std::string reason;
    ProfileDb::OpenResult result = file->open(filePath, rows, reason);
    // A damaged file is renamed rather than overwritten, and the second open then finds the path
    // free. It is tried just once: a second Damaged result falls to the default case below.
    if (result == ProfileDb::OpenResult::Damaged) {
        std::string moveError;
        std::string aside = moveAside(filePath, "damaged", &moveError);
        if (aside.empty())
            return runInMemory("Profile file " + filePath + " is damaged (" + reason +
                               ") and cannot be moved aside (" + moveError + ")" + unsaved);
        log->warning("Profile file " + filePath + " is damaged (" + reason + "); moved it to " + aside +
                     " and started a fresh profile");
        result = file->open(filePath, rows, reason);
    }
    switch (result) {
    case ProfileDb::OpenResult::Ok:
    case ProfileDb::OpenResult::ReadOnly:
        // Done before the read-only check, so a read-only profile still shows its stored values;
        // only later changes stay in memory.
        for (auto& [key, value] : rows) values.insert_or_assign(std::move(key), std::move(value));
        if (result == ProfileDb::OpenResult::ReadOnly)
            return runInMemory("Profile file " + filePath +
                               " is read-only; running on a temporary profile, changes will not be saved");
        db = std::move(file);
        return;
    default:
        return runInMemory("Profile file " + filePath + " cannot be opened (" + reason + ")" + unsaved);
    }
}

// The one place where the file is given up. The user's note is the same for all causes, while the
// exact cause goes to the log; log is null for a profile made by inMemory().
void Profile::runInMemory(const std::string& logLine) {
    db.reset();
    status = temporaryNote;
    if (log) log->error(logLine);
}

// Null both for a missing key and for one held under another type, so the getters give their
// default in either case and never convert: getInt on a stored float 3.0 is 0.
template <class T> const T* Profile::find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

int Profile::getInt(std::string_view key) const {
    auto value = find<std::int32_t>(key);
    return value ? *value : 0;
}

float Profile::getFloat(std::string_view key) const {
    auto value = find<float>(key);
    return value ? *value : 0.0f;
}

std::string Profile::getString(std::string_view key) const {
    return getStringRef(key);
}

// Refers to the stored string itself, without a copy. A later write to the key, a rollback or a
// reset can change or destroy it, so it should not be held across them.
const std::string& Profile::getStringRef(std::string_view key) const {
    auto value = find<std::string>(key);
    return value ? *value : noString;
}

bool Profile::hasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

// T is the stored type and Arg the passed one, which differ for strings: a string_view comes in
// and a std::string is kept.
template <class T, class Arg> void Profile::write(std::string_view key, Arg value) {
    auto it = values.find(key);
    // A new key is stored even when its value equals the getter's default: setInt of 0 on a
    // missing key makes hasKey true and is saved.
    if (it == values.end()) {
        it = values.emplace(std::string(key), ProfileValue(std::in_place_type<T>, value)).first;
        if (transactionDepth > 0) remember(it->first, nullptr);
    } else if (sameValue(it->second, value)) {
        return;
    } else if (transactionDepth > 0) {
        // The old value must be copied to the undo log before the next line overwrites it.
        remember(it->first, &it->second);
        it->second.template emplace<T>(value);
    } else if (auto held = std::get_if<T>(&it->second)) {
        *held = value; // keeps a string's buffer
    } else {
        it->second.template emplace<T>(value);
    }
    changed();
    // Comes after the change in memory, so if the file fails here the value is still held for the
    // rest of the run.
    save(it->first, it->second);
}

void Profile::setInt(std::string_view key, int value) {
    write<std::int32_t>(key, value);
}
void Profile::setFloat(std::string_view key, float value) {
    write<float>(key, value);
}
void Profile::setString(std::string_view key, std::string_view value) {
    write<std::string>(key, value);
}

void Profile::set(std::string_view key, const ProfileValue& value) {
    if (auto i = std::get_if<std::int32_t>(&value))
        setInt(key, *i);
    else if (auto f = std::get_if<float>(&value))
        setFloat(key, *f);
    else
        setString(key, std::get<std::string>(value));
}

void Profile::save(const std::string& key, const ProfileValue& value) {
    if (!db) return;
    std::string error;
    if (!db->put(key, value, error)) lostFile(error);
}

void Profile::lostFile(const std::string& error) {
    runInMemory("Profile file " + filePath + " cannot be written (" + error +
                "); running on a temporary profile, later changes will not be saved");
}

void Profile::changed() {
    // One stamp source for every profile, so that a profile made where another was freed cannot show a
    // stamp that a reader of the old one remembers.
    static std::atomic<std::uint64_t> lastStamp{0};
    revisionStamp = ++lastStamp;
}

// A null before means that the key did not exist, and undoing it erases the key. Each write in a
// transaction adds its own entry, even for a key already logged.
void Profile::remember(const std::string& key, const ProfileValue* before) {
    undoLog.push_back({key, before ? std::optional<ProfileValue>(*before) : std::nullopt});
}

// The returned mark is the log's length before this transaction's writes; a rollback cuts back to
// it. Transactions must end innermost first, since they share one log and one depth count.
std::size_t Profile::beginTransaction() {
    ++transactionDepth;
    std::string error;
    if (db && !db->begin(error)) lostFile(error);
    return undoLog.size();
}

bool Profile::commitTransaction() {
    --transactionDepth;
    // An inner commit keeps its entries because the outer transaction may still roll back. With
    // outer mark 0, one write, inner mark 1 and one more write, the log holds 2 entries after the
    // inner commit, and an outer rollback undoes both.
    if (transactionDepth == 0) undoLog.clear(); // nothing left that could still be undone
    // Without a file, only a profile made by inMemory() reports success: it has neither path nor
    // status. One that lost or never got its file returns false, although the values stay in
    // memory.
    if (!db) return filePath.empty() && status.empty();
    std::string error;
    if (db->release(error)) return true;
    lostFile(error); // closing the file drops the open savepoints: it keeps none of these writes
    return false;
}

void Profile::rollbackTransaction(std::size_t mark) {
    --transactionDepth;
    // Newest first, so a key written twice ends with what it held before the first write.
    while (undoLog.size() > mark) {
        Undo& undo = undoLog.back();
        if (undo.before)
            values.insert_or_assign(std::move(undo.key), std::move(*undo.before));
        else
            values.erase(undo.key);
        undoLog.pop_back();
        // Readers may have seen the values being undone, so each restored key takes a new stamp
        // instead of returning to an old one.
        changed();
    }
    std::string error;
    if (db && !db->rollback(error)) lostFile(error);
}

Profile::Transaction::Transaction(Profile& profile) : profile(&profile), mark(profile.beginTransaction()) {}

Profile::Transaction::~Transaction() {
    rollback();
}

bool Profile::Transaction::commit() {
    if (!open) return false;
    // Cleared before the commit, so the destructor does not roll back even if the file fails; the
    // new values then remain in memory.
    open = false;
    return profile->commitTransaction();
}

void Profile::Transaction::rollback() {
    if (!open) return;
    open = false;
    profile->rollbackTransaction(mark);
}

std::vector<Profile::Entry> Profile::entries() const {
    std::vector<Entry> list;
    list.reserve(values.size());
    for (const auto& [key, value] : values) list.push_back({key, typeOf(value), toText(value)});
    // Sorted by key bytes, so the listing does not depend on the map's order; "B" comes before
    // "a".
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return list;
}

std::optional<Profile::Entry> Profile::entry(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return Entry{it->first, typeOf(it->second), toText(it->second)};
}

bool Profile::isPersistent() const {
    return db != nullptr;
}
std::string Profile::path() const {
    return filePath;
}
std::string Profile::statusMessage() const {
    return status;
}

bool Profile::reset(std::string* backupPath) {
    if (backupPath) backupPath->clear();
    // Undo entries from an open transaction would put old values back into the emptied profile on
    // rollback.
    if (transactionDepth > 0) {
        if (log) log->error("Profile reset refused: a change of several values is under way");
        return false;
    }
    if (!db) {
        values.clear();
        changed();
        return true;
    }
    std::string target = freeSideName(filePath, "backup", std::time(nullptr));
    std::string error;
    // The copy comes before the clear, so if it fails, both the file and the values in memory are
    // untouched.
    if (!db->backupTo(target, error)) {
        log->error("Profile reset stopped: cannot copy " + filePath + " to " + target + " (" + error + ")");
        return false;
    }
    // On failure the values stay in memory and backupPath stays empty, although the copy has
    // already been made.
    if (!db->clear(error)) {
        runInMemory("Profile file " + filePath + " cannot be written (" + error +
                    "); running on a temporary profile, later changes will not be saved");
        return false;
    }
    values.clear();
    changed();
    if (backupPath) *backupPath = target;
    log->info("Profile reset; the old profile is kept at " + target);
    return true;
}

std::int64_t Profile::storageWrites() const {
    return db ? db->totalChanges() : 0;
}

} // namespace engine

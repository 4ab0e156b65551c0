// The preference store: an in-memory map with dirty tracking, and the SQLite file behind it (WAL
// journal, one transaction per flush, damaged or foreign files moved aside and kept).
#include "engine/store/preference_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/bit_cast.h"
#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

static_assert(sizeof(int) == sizeof(std::int32_t), "the store keeps ints as 32-bit values");

// A file is ours when PRAGMA application_id holds this mark ("VLPR"); user_version is the schema.
constexpr int kApplicationId = 0x564C5052;
constexpr int kSchemaVersion = 1;
// Column "type" of a row; the values are part of the file format.
enum RowType : int { kRowInt = 0, kRowFloat = 1, kRowString = 2 };

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER,"
    " fval REAL, sval TEXT) WITHOUT ROWID;"
    "PRAGMA application_id = 1447841874;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1447841874 && kSchemaVersion == 1, "keep kCreateSchema in step");

// Every line of the store opens the same way (a view, so a store destroyed during static
// destruction can still log).
constexpr std::string_view kLogPrefix = "STORE: [prefs.sqlite3] ";

std::string storeLine(std::string_view what) {
  std::string line(kLogPrefix);
  line += what;
  return line;
}


std::string errorText(sqlite3* db, int rc) {
  return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Runs a statement that yields at most one interesting row and returns its first column as text.
int queryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    out.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    out.clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

int queryInt(sqlite3* db, const char* sql, long long& out) {
  std::string text;
  const int rc = queryText(db, sql, text);
  if (rc == SQLITE_OK) out = text.empty() ? 0 : std::stoll(text);
  return rc;
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// An empty file is a new database; anything else must start with SQLite's header.
bool hasDatabaseHeader(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return true;  // SQLite reports what it cannot open
  if (fs::file_size(p, ec) == 0 && !ec) return true;
  static constexpr char kHeader[16] = "SQLite format 3";  // with its terminating NUL
  char head[16] = {};
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return true;
  const std::size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return n == sizeof head && std::memcmp(head, kHeader, sizeof head) == 0;
}

// Whether closing the connection checkpoints into the file and deletes its journal.
void setTouchOnClose(sqlite3* db, bool on) {
  int noCheckpoint = on ? 0 : 1, keepJournal = on ? 0 : 1;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, noCheckpoint, nullptr);
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepJournal);
}

// Multi-line SQLite reports, folded into the one log line a problem gets.
std::string oneLine(std::string text) {
  constexpr std::size_t kMax = 160;
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path path) : path_(std::move(path)) {}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& dataDir) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(dataDir / kFileName));
  store->attachDatabase();  // on failure the store runs in memory and retries at each flush
  current_ = store.get();
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore({}));
  current_ = store.get();
  return store;
}

PreferenceStore::~PreferenceStore() {
  if (pending()) flush();
  closeDatabase();
  if (current_ == this) current_ = nullptr;
}

// ---- reads -----------------------------------------------------------------------------------

const PreferenceStore::Entry* PreferenceStore::findSlow(std::string_view key,
                                                        LookupSlot& slot) const {
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  ++lookupMisses_;
  slot = {key.data(), key.size(), epoch_, &*it};
  return &it->second;
}

std::string PreferenceStore::getStringCopy(std::string_view key, std::string_view def) const {
  return std::string(getString(key, def));
}

bool PreferenceStore::hasKey(std::string_view key) const {
  return find(key) != nullptr;
}

// ---- writes ----------------------------------------------------------------------------------

void PreferenceStore::markDirty(Map::value_type& node) {
  if (node.second.dirty) return;
  if (!pending()) pendingSince_ = Clock::now();
  node.second.dirty = true;
  dirty_.push_back(&node);
}

void PreferenceStore::setInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Entry{value}).first;
  } else {
    auto* v = std::get_if<std::int32_t>(&it->second.value);
    if (v && *v == value) return;
    it->second.value = value;
  }
  markDirty(*it);
}

void PreferenceStore::setFloat(std::string_view key, float value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Entry{value}).first;
  } else {
    auto* v = std::get_if<float>(&it->second.value);
    if (v && sameBits(*v, value)) return;  // bits, so -0 replaces 0 and NaN is written
    it->second.value = value;
  }
  markDirty(*it);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Entry{std::string(value)}).first;
  } else if (auto* v = std::get_if<std::string>(&it->second.value)) {
    if (*v == value) return;
    v->assign(value);  // reuses the buffer of a string key rewritten every drag event
  } else {
    it->second.value = std::string(value);
  }
  markDirty(*it);
}

void PreferenceStore::deleteAll() {
  if (!pending()) pendingSince_ = Clock::now();
  dirty_.clear();
  values_.clear();
  ++epoch_;  // every node is gone: no remembered lookup may be used again
  clearPending_ = true;
}

// ---- flushing --------------------------------------------------------------------------------

bool PreferenceStore::flush() {
  if (!pending()) return true;
  if (path_.empty()) {
    for (auto* node : dirty_) node->second.dirty = false;
    dirty_.clear();
    clearPending_ = false;
    return true;
  }
  if (db_ && !fileStillOurs()) {
    // Someone removed the folder or replaced the file: the open connection would write into a
    // file nobody can see. Start a new file at the path and write everything memory holds.
    Log::warning(storeLine("file was removed or replaced while open; writing a new one"));
    closeDatabase();
  }
  if (!db_ && !attachDatabase()) return false;

  std::string reason;
  int code = SQLITE_OK;
  if (!writePending(reason, code)) {
    reportFailure("flush failed: " + reason);
    // Reopened, and checked again, by the next flush; a busy file only needs the retry.
    if ((code & 0xff) != SQLITE_BUSY && (code & 0xff) != SQLITE_LOCKED) closeDatabase();
    return false;
  }
  for (auto* node : dirty_) node->second.dirty = false;
  dirty_.clear();
  clearPending_ = false;
  if (failureLogged_) {
    Log::info(storeLine("flush succeeded; the disk holds every change again"));
    failureLogged_ = false;
  }
  return true;
}

bool PreferenceStore::writePending(std::string& reason, int& code) {
  auto run = [&](sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
      reason = sqlite3_errmsg(db_);
      code = rc;
    }
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
  };
  auto abandon = [&] {
    if (!sqlite3_get_autocommit(db_)) {
      sqlite3_step(rollback_);
      sqlite3_reset(rollback_);
    }
    return false;
  };

  if (!run(begin_)) return abandon();
  if (clearPending_ && !run(clear_)) return abandon();
  for (const auto* node : dirty_) {
    const std::string& key = node->first;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_null(upsert_, 3);
    sqlite3_bind_null(upsert_, 4);
    sqlite3_bind_null(upsert_, 5);
    const auto& value = node->second.value;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(upsert_, 2, kRowInt);
      sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      // The bits are the value (a REAL column keeps neither -0 nor NaN); fval is for people
      // reading the file.
      sqlite3_bind_int(upsert_, 2, kRowFloat);
      sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(*f));
      sqlite3_bind_double(upsert_, 4, *f);
    } else {
      const auto& s = std::get<std::string>(value);
      sqlite3_bind_int(upsert_, 2, kRowString);
      sqlite3_bind_text(upsert_, 5, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    if (!run(upsert_)) return abandon();
  }
  if (!run(commit_)) return abandon();
  return true;
}

void PreferenceStore::flushIfDue(Clock::time_point now) {
  if (!pending() || now - pendingSince_ < kAutoFlushDelay) return;
  if (lastAutoFailed_ && now - lastAutoAttempt_ < kAutoFlushDelay) return;
  lastAutoFailed_ = !flush();
  lastAutoAttempt_ = now;
}

void PreferenceStore::onEndFrame(Engine&) {
  flushIfDue(Clock::now());
}
void PreferenceStore::onFocusLost(Engine&) {
  flush();
}
void PreferenceStore::onShutdown(Engine&) {
  flush();
}

void PreferenceStore::reportFailure(const std::string& what) {
  if (failureLogged_) return;
  Log::warning(storeLine(what + "; kept in memory, will retry"));
  failureLogged_ = true;
}

// ---- the file --------------------------------------------------------------------------------

bool PreferenceStore::attachDatabase() {
  std::error_code ec;
  const fs::path dir = path_.parent_path();
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    reportFailure("cannot create data folder " + dir.string() + ": " +
                  (ec ? ec.message() : std::string("not a directory")));
    return false;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string reason;
    const OpenResult result = openFile(reason);
    if (result == OpenResult::Ok) return true;
    closeDatabase();
    if (result == OpenResult::Failed || attempt > 0) {
      reportFailure("cannot open " + path_.string() + ": " + reason);
      return false;
    }
    if (!moveAside(reason)) return false;
  }
  return false;
}

PreferenceStore::OpenResult PreferenceStore::openFile(std::string& reason) {
  std::error_code ec;
  const bool existed = fs::exists(fs::symlink_status(path_, ec));
  if (existed && !hasDatabaseHeader(path_)) {
    // Decided before SQLite opens it: on closing, SQLite would delete a journal lying beside it.
    reason = "not a database";
    return OpenResult::MoveAside;
  }
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Files that are no database, or that SQLite finds damaged or cannot open although they
  // exist, are moved aside; anything else (a read-only or full disk) is a failure to retry.
  auto classify = [&](int code) {
    reason = errorText(db_, code);
    switch (code & 0xff) {
      case SQLITE_NOTADB:
        reason = "not a database";
        return OpenResult::MoveAside;
      case SQLITE_CORRUPT:
        reason = "damaged (" + reason + ")";
        return OpenResult::MoveAside;
      case SQLITE_CANTOPEN:
        if (!existed) return OpenResult::Failed;
        reason = "cannot be opened (" + reason + ")";
        return OpenResult::MoveAside;
      default:
        return OpenResult::Failed;
    }
  };
  if (rc != SQLITE_OK) return classify(rc);
  // Until the file has passed the checks below, closing must leave it and its journal exactly
  // as they are (no checkpoint, no journal deleted), so a file moved aside is kept as found.
  setTouchOnClose(db_, false);
  sqlite3_commit_hook(
      db_,
      [](void* self) {
        ++static_cast<PreferenceStore*>(self)->commits_;
        return 0;
      },
      this);
  sqlite3_trace_v2(
      db_, SQLITE_TRACE_STMT,
      [](unsigned, void* self, void*, void*) {
        ++static_cast<PreferenceStore*>(self)->statements_;
        return 0;
      },
      this);

  // Reading the schema is the first look SQLite takes at the file's contents.
  std::string tables;
  rc = queryText(db_, "SELECT group_concat(name) FROM sqlite_schema WHERE type = 'table'", tables);
  if (rc != SQLITE_OK) return classify(rc);
  std::string check;
  rc = queryText(db_, "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return classify(rc);
  if (check != "ok") {
    reason = "damaged (quick_check: " + oneLine(check) + ")";
    return OpenResult::MoveAside;
  }
  long long appId = 0, version = 0;
  if ((rc = queryInt(db_, "PRAGMA application_id", appId)) != SQLITE_OK ||
      (rc = queryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK)
    return classify(rc);
  const bool fresh = tables.empty() && appId == 0;
  if (!fresh) {
    if (appId != kApplicationId) {
      reason = "a database of another program";
      return OpenResult::MoveAside;
    }
    if (version != kSchemaVersion || tables != "prefs") {
      reason = "unknown layout (schema version " + std::to_string(version) + ")";
      return OpenResult::MoveAside;
    }
  }
  setTouchOnClose(db_, true);

  std::string mode;
  rc = queryText(db_, "PRAGMA journal_mode = WAL", mode);
  if (rc != SQLITE_OK) return classify(rc);
  if (mode != "wal") {
    reason = "cannot use a write-ahead log (journal mode " + mode + ")";
    return OpenResult::Failed;
  }
  // With WAL, NORMAL keeps every committed transaction across a crash of the process; only a
  // power loss may drop the last few, never tear one.
  if ((rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) !=
      SQLITE_OK)
    return classify(rc);
  if (fresh && (rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    reason = errorText(db_, rc);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return OpenResult::Failed;
  }
  if (!prepareStatements(reason)) return OpenResult::Failed;
  if (!loadRows(reason)) return OpenResult::Failed;

  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) {
    reason = "file vanished while opening";
    return OpenResult::Failed;
  }
  fileDev_ = static_cast<std::uint64_t>(st.st_dev);
  fileIno_ = static_cast<std::uint64_t>(st.st_ino);
  return OpenResult::Ok;
}

bool PreferenceStore::prepareStatements(std::string& reason) {
  struct Spec {
    sqlite3_stmt** slot;
    const char* sql;
  };
  const Spec specs[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       "INSERT OR REPLACE INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)"},
      {&clear_, "DELETE FROM prefs"},
  };
  for (const Spec& s : specs) {
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr);
    if (rc != SQLITE_OK) {
      reason = errorText(db_, rc);
      return false;
    }
  }
  return true;
}

bool PreferenceStore::loadRows(std::string& reason) {
  // Opened late (the disk was unusable at first, or the file was replaced): the new file has not
  // seen what memory holds, so all of it is written at the next flush. Memory wins over the file.
  for (auto& node : values_) markDirty(node);
  if (clearPending_) return true;  // the rows are about to be deleted

  sqlite3_stmt* st = nullptr;
  int rc =
      sqlite3_prepare_v2(db_, "SELECT key, type, ival, fval, sval FROM prefs", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    reason = errorText(db_, rc);
    return false;
  }
  int skipped = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    if (values_.find(key) != values_.end()) continue;
    Entry entry;
    switch (sqlite3_column_int(st, 1)) {
      case kRowInt: {
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (sqlite3_column_type(st, 2) != SQLITE_INTEGER ||
            v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
          ++skipped;
          continue;
        }
        entry.value = static_cast<std::int32_t>(v);
        break;
      }
      case kRowFloat:
        if (sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
          entry.value =
              std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(st, 2)));
        } else if (sqlite3_column_type(st, 3) != SQLITE_NULL) {
          entry.value = static_cast<float>(sqlite3_column_double(st, 3));
        } else {
          ++skipped;
          continue;
        }
        break;
      case kRowString: {
        const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
        entry.value =
            std::string(s ? s : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 4)));
        break;
      }
      default:
        ++skipped;
        continue;
    }
    values_.emplace(std::move(key), std::move(entry));
  }
  if (rc != SQLITE_DONE) reason = errorText(db_, rc);
  sqlite3_finalize(st);
  if (skipped > 0)
    Log::warning(
        storeLine("ignored " + std::to_string(skipped) + " rows holding values of no known type"));
  return rc == SQLITE_DONE;
}

bool PreferenceStore::moveAside(std::string_view reason) {
  const std::string base = path_.string() + ".damaged-" + utcStamp();
  std::string aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
    aside = base + "-" + std::to_string(n);
  // The journal files go along under the matching names, so the kept copy opens as it was and a
  // stale log is never replayed into the new file.
  fs::rename(path_, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    if (ec) break;
    const fs::path side = path_.string() + suffix;
    std::error_code sideEc;
    if (fs::exists(fs::symlink_status(side, sideEc))) fs::rename(side, aside + suffix, ec);
  }
  if (ec) {
    reportFailure(std::string("is ") + std::string(reason) +
                  " but cannot be moved aside: " + ec.message());
    return false;
  }
  Log::warning(storeLine("moved aside to " + fs::path(aside).filename().string() + ": " +
                         std::string(reason)));
  return true;
}

bool PreferenceStore::fileStillOurs() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == fileDev_ &&
         static_cast<std::uint64_t>(st.st_ino) == fileIno_;
}

void PreferenceStore::closeDatabase() {
  for (sqlite3_stmt** st : {&begin_, &commit_, &rollback_, &upsert_, &clear_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace engine

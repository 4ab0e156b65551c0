// The preference store's file: WAL journal, one transaction per write, damaged or foreign files
// moved aside and kept, files that cannot be opened left where they are.
#include "engine/store/store_file.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/bit_cast.h"

namespace engine::store {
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

// Floats by their bits, as the file keeps them (-0 is not 0, NaN is itself).
bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

bool isBusy(int code) {
  return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

}  // namespace

StoreFile::StoreFile(std::filesystem::path path, bool autoCheckpoint)
    : path_(std::move(path)), autoCheckpoint_(autoCheckpoint) {}

StoreFile::~StoreFile() {
  close();
}

void StoreFile::take(Batch&& batch) {
  if (batch.clear) {
    // A clear the game asked for before it saw the file's rows would delete rows it never read.
    if (!(batch.provisional && fileRead_)) {
      pending_.clear();
      clearPending_ = true;
      clearProvisional_ = batch.provisional;
    }
  }
  for (Row& row : batch.rows) {
    if (batch.provisional && fileRead_ && readKeys_.count(row.key)) continue;  // the file wins
    pending_.insert_or_assign(std::move(row.key), Pending{std::move(row.value), batch.provisional});
  }
}

void StoreFile::attempt(Report& out) {
  if (db_ && !fileStillOurs()) {
    // Someone removed the folder or replaced the file: the open connection would write into a
    // file nobody can see. Start a new file at the path and write everything it should hold.
    out.lines.emplace_back(LogLevel::Warning,
                           storeLine("file was removed or replaced while open; writing a new one"));
    close();
  }
  if (!db_ && !attach(out)) return;
  if (pending_.empty() && !clearPending_) return;

  std::string reason;
  int code = SQLITE_OK;
  if (!writePending(reason, code)) {
    out.ok = false;
    out.problem = Problem::NotSaving;
    out.failure = "flush failed: " + reason;
    // Reopened, and checked again, by the next attempt; a busy file only needs the retry.
    if (!isBusy(code)) close();
    return;
  }
  if (clearPending_) onDisk_.clear();
  for (auto& [key, p] : pending_) onDisk_.insert_or_assign(key, std::move(p.value));
  pending_.clear();
  clearPending_ = false;
  out.committed = true;
}

void StoreFile::setBusyTimeout(int ms) {
  busyTimeoutMs_ = ms;
  if (db_) sqlite3_busy_timeout(db_, ms);
}

void StoreFile::checkpoint(Report& out) {
  if (!db_) return;
  const int rc =
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK)  // busy readers: the next checkpoint copies what is left
    out.lines.emplace_back(LogLevel::Debug, storeLine("checkpoint put off: " + errorText(db_, rc)));
}

bool StoreFile::writePending(std::string& reason, int& code) {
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
  for (const auto& [key, p] : pending_) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_null(upsert_, 3);
    sqlite3_bind_null(upsert_, 4);
    sqlite3_bind_null(upsert_, 5);
    if (const auto* i = std::get_if<std::int32_t>(&p.value)) {
      sqlite3_bind_int(upsert_, 2, kRowInt);
      sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&p.value)) {
      // The bits are the value (a REAL column keeps neither -0 nor NaN); fval is for people
      // reading the file.
      sqlite3_bind_int(upsert_, 2, kRowFloat);
      sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(*f));
      sqlite3_bind_double(upsert_, 4, *f);
    } else {
      const auto& s = std::get<std::string>(p.value);
      sqlite3_bind_int(upsert_, 2, kRowString);
      sqlite3_bind_text(upsert_, 5, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    if (!run(upsert_)) return abandon();
  }
  if (!run(commit_)) return abandon();
  return true;
}

// ---- opening ---------------------------------------------------------------------------------

bool StoreFile::attach(Report& out) {
  auto fail = [&](std::string what) {
    out.ok = false;
    out.problem = problemNow();
    out.failure = std::move(what);
    return false;
  };
  std::error_code ec;
  const fs::path dir = path_.parent_path();
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir))
    return fail("cannot create data folder " + dir.string() + ": " +
                (ec ? ec.message() : std::string("not a directory")));
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string reason;
    std::vector<Row> rows;
    const OpenResult result = openFile(reason, rows, out);
    if (result == OpenResult::Ok) {
      if (!fileRead_) {
        // The first look at the file this session: what it holds wins over values written
        // before, which were never compared with it.
        for (const Row& row : rows) {
          auto it = pending_.find(row.key);
          if (it != pending_.end() && it->second.provisional) pending_.erase(it);
        }
        if (clearPending_ && clearProvisional_) clearPending_ = false;
        for (const Row& row : rows) {
          onDisk_.emplace(row.key, row.value);
          readKeys_.insert(row.key);
        }
        fileRead_ = true;
        out.haveRows = true;
        out.firstRead = true;
        out.rows = std::move(rows);
      } else {
        // Opened again (after a failure, or a file removed or replaced while open): whatever the
        // file lacks of what this session stored is written again, the file's other keys are
        // kept. Compared by content, since a new file may even get the old one's inode.
        std::unordered_map<std::string_view, const Value*> inFile;
        for (const Row& row : rows) inFile.emplace(row.key, &row.value);
        if (!clearPending_)
          for (const auto& [key, value] : onDisk_) {
            auto it = inFile.find(key);
            if (it == inFile.end() || !sameValue(*it->second, value))
              pending_.try_emplace(key, Pending{value, false});
          }
        std::vector<Row> others;
        for (const Row& row : rows)
          if (!onDisk_.count(row.key)) others.push_back(row);
        onDisk_.clear();
        for (const Row& row : rows) onDisk_.emplace(row.key, row.value);
        if (!others.empty()) {
          out.haveRows = true;
          out.rows = std::move(others);
        }
      }
      return true;
    }
    close();
    if (result == OpenResult::Failed || attempt > 0)
      return fail("cannot open " + path_.string() + ": " + reason);
    if (!moveAside(reason, out)) return fail(out.failure);
  }
  return false;
}

StoreFile::OpenResult StoreFile::openFile(std::string& reason, std::vector<Row>& rows,
                                          Report& out) {
  std::error_code ec;
  const bool existed = fs::exists(fs::symlink_status(path_, ec));
  if (existed && !hasDatabaseHeader(path_)) {
    // Decided before SQLite opens it: on closing, SQLite would delete a journal lying beside it.
    reason = "not a database";
    return OpenResult::MoveAside;
  }
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Files that are no database, or that SQLite finds damaged, are moved aside; anything else (a
  // file this user cannot open, a locked, read-only or full disk) is a failure to retry, and the
  // file stays where it is.
  auto classify = [&](int code) {
    reason = errorText(db_, code);
    switch (code & 0xff) {
      case SQLITE_NOTADB:
        reason = "not a database";
        return OpenResult::MoveAside;
      case SQLITE_CORRUPT:
        reason = "damaged (" + reason + ")";
        return OpenResult::MoveAside;
      default:
        return OpenResult::Failed;
    }
  };
  if (rc != SQLITE_OK) return classify(rc);
  sqlite3_busy_timeout(db_, busyTimeoutMs_);
  // Until the file has passed the checks below, closing must leave it and its journal exactly
  // as they are (no checkpoint, no journal deleted), so a file moved aside is kept as found.
  setTouchOnClose(db_, false);
  sqlite3_commit_hook(
      db_,
      [](void* self) {
        ++static_cast<StoreFile*>(self)->commits;
        return 0;
      },
      this);
  sqlite3_trace_v2(
      db_, SQLITE_TRACE_STMT,
      [](unsigned, void* self, void*, void*) {
        ++static_cast<StoreFile*>(self)->statements;
        return 0;
      },
      this);

  // Reading the schema is the first look SQLite takes at the file's contents.
  std::string tables;
  rc = queryText(db_, "SELECT group_concat(name) FROM sqlite_schema WHERE type = 'table'", tables);
  if (rc != SQLITE_OK) return classify(rc);
  std::string check;
  // The full check, not quick_check: quick_check does not see keys out of order in the table's
  // b-tree, and such a file reads one key twice and answers writes with the stale copy. The
  // store is a few pages, so the full check costs next to nothing.
  rc = queryText(db_, "PRAGMA integrity_check", check);
  if (rc != SQLITE_OK) return classify(rc);
  if (check != "ok") {
    reason = "damaged (integrity_check: " + oneLine(check) + ")";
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
  // Where saves run on the main thread, the log is copied into the file only when asked
  // (checkpoint()), never inside a commit.
  if (!autoCheckpoint_) sqlite3_wal_autocheckpoint(db_, 0);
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
  if (!loadRows(rows, reason, out)) return OpenResult::Failed;

  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) {
    reason = "file vanished while opening";
    return OpenResult::Failed;
  }
  fileDev_ = static_cast<std::uint64_t>(st.st_dev);
  fileIno_ = static_cast<std::uint64_t>(st.st_ino);
  return OpenResult::Ok;
}

bool StoreFile::prepareStatements(std::string& reason) {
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

bool StoreFile::loadRows(std::vector<Row>& rows, std::string& reason, Report& out) {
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
    Row row{std::string(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0))), 0};
    switch (sqlite3_column_int(st, 1)) {
      case kRowInt: {
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (sqlite3_column_type(st, 2) != SQLITE_INTEGER ||
            v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max()) {
          ++skipped;
          continue;
        }
        row.value = static_cast<std::int32_t>(v);
        break;
      }
      case kRowFloat:
        if (sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
          row.value = std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(st, 2)));
        } else if (sqlite3_column_type(st, 3) != SQLITE_NULL) {
          row.value = static_cast<float>(sqlite3_column_double(st, 3));
        } else {
          ++skipped;
          continue;
        }
        break;
      case kRowString: {
        const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
        row.value = std::string(s ? s : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 4)));
        break;
      }
      default:
        ++skipped;
        continue;
    }
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) reason = errorText(db_, rc);
  sqlite3_finalize(st);
  if (skipped > 0)
    out.lines.emplace_back(LogLevel::Warning, storeLine("ignored " + std::to_string(skipped) +
                                                        " rows holding values of no known type"));
  return rc == SQLITE_DONE;
}

bool StoreFile::moveAside(std::string_view reason, Report& out) {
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
    out.failure =
        std::string("is ") + std::string(reason) + " but cannot be moved aside: " + ec.message();
    return false;
  }
  out.lines.emplace_back(LogLevel::Warning,
                         storeLine("moved aside to " + fs::path(aside).filename().string() + ": " +
                                   std::string(reason)));
  return true;
}

bool StoreFile::fileStillOurs() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == fileDev_ &&
         static_cast<std::uint64_t>(st.st_ino) == fileIno_;
}

void StoreFile::close() {
  for (sqlite3_stmt** st : {&begin_, &commit_, &rollback_, &upsert_, &clear_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace engine::store

// The persistent preference store: string keys to 32-bit ints, floats or strings, read from memory
// and written to <dataDir>/prefs.sqlite3 in one SQLite transaction per flush. Main thread only.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/engine_system.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore : public EngineSystem {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::string_view kFileName = "prefs.sqlite3";
  // Unflushed writes older than this are flushed at the end of a frame; after a failed flush the
  // frame hook waits this long before it tries again.
  static constexpr std::chrono::milliseconds kAutoFlushDelay{1000};

  // Opens (or creates) <dataDir>/prefs.sqlite3, creating the folder when needed. Never fails: a
  // damaged or foreign file is moved aside and an empty store starts; a folder that cannot be
  // written gives a store that lives in memory and retries the disk at each flush.
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& dataDir);
  // A store without a file: flushes only mark the data clean.
  static std::unique_ptr<PreferenceStore> inMemory();
  // The most recently opened store that is still alive, or null. Engine-internal (Prefs uses it).
  static PreferenceStore* current() { return current_; }

  ~PreferenceStore() override;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Reads allocate nothing. A key that is absent, or holds another type, reads as `def`.
  // Inline: callers read the same few keys every frame.
  int getInt(std::string_view key, int def = 0) const { return get<std::int32_t>(key, def); }
  float getFloat(std::string_view key, float def = 0.0f) const { return get<float>(key, def); }
  // The view points into the stored string (or is `def`); it stays valid until this key is next
  // written, deleteAll() runs or the store is destroyed.
  std::string_view getString(std::string_view key, std::string_view def = {}) const {
    const Entry* e = find(key);
    const auto* v = e ? std::get_if<std::string>(&e->value) : nullptr;
    return v ? std::string_view(*v) : def;
  }
  std::string getStringCopy(std::string_view key, std::string_view def = {}) const;

  // Writes change memory and mark the key dirty; writing the value a clean key already holds on
  // disk changes nothing. A write may change the key's type.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  std::size_t size() const { return values_.size(); }
  // Removes every key; the next flush empties the file as well.
  void deleteAll();

  // Writes every pending change in one transaction. True when the disk holds what memory holds;
  // false when the write failed, in which case everything stays pending for the next flush. With
  // nothing pending it returns true without touching SQLite.
  bool flush();
  // Changes waiting for a flush: each key written since, plus one for a pending deleteAll().
  std::size_t dirtyCount() const { return dirty_.size() + (clearPending_ ? 1u : 0u); }

  // The frame hook's rule, with the clock passed in: flushes when the oldest pending change is
  // older than kAutoFlushDelay, unless the last attempt from here failed less than that ago.
  void flushIfDue(Clock::time_point now);

  void onEndFrame(Engine&) override;
  void onFocusLost(Engine&) override;
  void onShutdown(Engine&) override;

  // The database file; empty for an in-memory store.
  const std::filesystem::path& filePath() const { return path_; }
  // True while a database connection is open (false in memory, or while the disk is unusable).
  bool onDisk() const { return db_ != nullptr; }
  // Counted by SQLite's own hooks on this store's connections: transactions committed and SQL
  // statements started. Diagnostics for tests and benchmarks.
  std::uint64_t commitCount() const { return commits_; }
  // Reads of present keys that missed the remembered lookups (tests; see find()).
  std::uint64_t lookupMisses() const { return lookupMisses_; }
  std::uint64_t statementCount() const { return statements_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  struct Entry {
    std::variant<std::int32_t, float, std::string> value;
    bool dirty = false;
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  enum class OpenResult { Ok, MoveAside, Failed };

  explicit PreferenceStore(std::filesystem::path path);

  template <class T>
  T get(std::string_view key, T def) const {
    const Entry* e = find(key);
    const auto* v = e ? std::get_if<T>(&e->value) : nullptr;
    return v ? *v : def;
  }
  // Callers read the same few keys every frame through constants whose characters never move, so
  // a slot chosen by the text's address usually holds the node already. The compare against the
  // node's own key keeps a reused buffer holding another key from being taken for it.
  const Entry* find(std::string_view key) const {
    const auto addr = reinterpret_cast<std::uintptr_t>(key.data());
    LookupSlot& slot = lookup_[(addr * 0x9E3779B97F4A7C15ULL) >> (64 - kLookupBits)];
    if (slot.data == key.data() && slot.size == key.size() && slot.epoch == epoch_ &&
        std::memcmp(slot.node->first.data(), key.data(), key.size()) == 0) {
      return &slot.node->second;
    }
    return findSlow(key, slot);
  }
  struct LookupSlot;
  const Entry* findSlow(std::string_view key, LookupSlot& slot) const;
  Entry& slot(std::string_view key);
  void markDirty(Map::value_type& node);
  bool pending() const { return !dirty_.empty() || clearPending_; }

  bool attachDatabase();
  OpenResult openFile(std::string& reason);
  bool prepareStatements(std::string& reason);
  bool loadRows(std::string& reason);
  bool moveAside(std::string_view reason);
  bool fileStillOurs() const;
  bool writePending(std::string& reason, int& code);
  void closeDatabase();
  void reportFailure(const std::string& what);

  // Remembered lookups by the address of the key's text (see find). Nodes of values_ never move;
  // epoch_ changes whenever nodes are freed.
  static constexpr int kLookupBits = 8;
  struct LookupSlot {
    const char* data = nullptr;
    std::size_t size = 0;
    std::uint64_t epoch = 0;
    const Map::value_type* node = nullptr;
  };
  mutable std::array<LookupSlot, std::size_t{1} << kLookupBits> lookup_{};
  mutable std::uint64_t lookupMisses_ = 0;
  std::uint64_t epoch_ = 1;

  std::filesystem::path path_;  // empty: in memory by design
  Map values_;
  std::vector<Map::value_type*> dirty_;  // nodes of values_ with dirty set, in write order
  bool clearPending_ = false;            // deleteAll() since the last successful flush
  Clock::time_point pendingSince_{};     // when the oldest pending change was made
  Clock::time_point lastAutoAttempt_{};  // last failed flush started by the frame hook
  bool lastAutoFailed_ = false;
  bool failureLogged_ = false;  // one line per failing period, until a flush succeeds again

  sqlite3* db_ = nullptr;
  std::uint64_t fileDev_ = 0, fileIno_ = 0;  // identity of the file the connection has open
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  std::uint64_t commits_ = 0;
  std::uint64_t statements_ = 0;
  static inline PreferenceStore* current_ = nullptr;  // most recently opened live store
};

}  // namespace engine

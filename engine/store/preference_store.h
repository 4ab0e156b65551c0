// The persistent preference store: string keys to 32-bit ints, floats or strings, read from memory
// and written to <dataDir>/prefs.sqlite3 in one SQLite transaction per flush. The map belongs to
// the main thread; the transactions and the write-ahead log's checkpoints run on a save worker,
// which the main thread hands a copy of the changes without waiting for it.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/store/store_file.h"

namespace engine {

class PreferenceStore : public EngineSystem {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::string_view kFileName = "prefs.sqlite3";
  // Unflushed writes older than this are flushed at the end of a frame; after a failed flush the
  // frame hook waits this long before it tries again.
  static constexpr std::chrono::milliseconds kAutoFlushDelay{1000};

  // Where the transactions run. Builds without threads (the browser without shared memory) always
  // save on the main thread: there a save commits at once but never checkpoints; the platform
  // layer calls checkpointNow() when the game pauses or the page is hidden (focus loss does it
  // too) and syncs its persistent storage from setOnCommitted().
  enum class SaveThread { Worker, Main };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr SaveThread kDefaultSaveThread = SaveThread::Main;
#else
  static constexpr SaveThread kDefaultSaveThread = SaveThread::Worker;
#endif
  using Problem = store::Problem;

  // Opens (or creates) <dataDir>/prefs.sqlite3, creating the folder when needed, and reads it
  // before returning (a busy file is waited for briefly). Never fails: a damaged or foreign file
  // is moved aside and an empty store starts; a file or folder that cannot be opened is left as
  // it is, and the store lives in memory and tries the disk again once a second. Until the file
  // has been read, nothing written meanwhile replaces a value it holds: the file wins.
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& dataDir,
                                               SaveThread saveThread = kDefaultSaveThread);
  // A store without a file: flushes only mark the data clean.
  static std::unique_ptr<PreferenceStore> inMemory();
  // The most recently opened store that is still alive, or null. Engine-internal (Prefs uses it).
  static PreferenceStore* current() {
    return current_;
  }

  ~PreferenceStore() override;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Reads allocate nothing. A key that is absent, or holds another type, reads as `def`.
  // Inline: callers read the same few keys every frame.
  int getInt(std::string_view key, int def = 0) const {
    return get<std::int32_t>(key, def);
  }
  float getFloat(std::string_view key, float def = 0.0f) const {
    return get<float>(key, def);
  }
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
  std::size_t size() const {
    return values_.size();
  }
  // Removes every key; the next flush empties the file as well.
  void deleteAll();

  // Hands every change to the save worker, which writes them in one transaction; returns at once
  // (where saves run on the main thread, writes them now, without a checkpoint). False when the
  // store knows the disk is failing (the changes stay pending and are retried).
  bool save();
  // Writes every pending change in one transaction and waits for it. True when the disk holds
  // what memory holds; false when the write failed, in which case everything stays pending for
  // the next flush. With nothing pending it returns true without touching SQLite. The main thread
  // waits here, so the game saves with save(); this is for shutdown, tools and tests.
  bool flush();
  // Waits until the worker has written (or failed to write) everything handed to it.
  void waitUntilIdle();
  // Changes waiting for a flush: each key written and not yet handed to the worker, plus one for
  // a pending deleteAll(); while the disk is failing, also those handed over and not yet written.
  std::size_t dirtyCount() const;

  // The frame hook's rule, with the clock passed in: saves when the oldest pending change is older
  // than kAutoFlushDelay; while the disk is failing (or the file was never read), tries again at
  // most once per kAutoFlushDelay.
  void flushIfDue(Clock::time_point now);

  // Copies the write-ahead log into the file. Where saves run on the main thread, commits never
  // do this, so call it when the game pauses or the page is hidden (onFocusLost does); with a
  // worker the worker does it, and this only asks it to do it now.
  void checkpointNow();
  // Called on the main thread after each flush that committed a transaction (from save() where
  // saves run on the main thread, else from the end of the frame that learns of it, or flush()):
  // the browser layer syncs its persistent storage here. Null: nothing is called.
  void setOnCommitted(std::function<void()> callback) {
    onCommitted_ = std::move(callback);
  }

  // What keeps the disk from holding memory: None, NotRead (the file could not be read, the game
  // plays from memory) or NotSaving (changes cannot be written). Updated on the main thread.
  Problem problem() const {
    return problem_;
  }
  // The problem the player has not been told about yet, once per kind per store: the caller
  // shows it. None when there is nothing new to tell.
  Problem takeProblemToTell();

  // The end of the frame picks up the worker's results and saves what is due; focus loss saves
  // and checkpoints; shutdown flushes, waits and stops the worker.
  void onEndFrame(Engine&) override;
  void onFocusLost(Engine&) override;
  void onShutdown(Engine&) override;

  // The database file; empty for an in-memory store.
  const std::filesystem::path& filePath() const {
    return path_;
  }
  // True once this session has read the file (false in memory, or while the file was never read).
  bool onDisk() const {
    return loaded_ && !path_.empty();
  }
  SaveThread saveThread() const {
    return thread_.joinable() ? SaveThread::Worker : SaveThread::Main;
  }
  // Counted by SQLite's own hooks on this store's connections: transactions committed and SQL
  // statements started. Diagnostics for tests and benchmarks.
  std::uint64_t commitCount() const {
    return file_ ? file_->commits.load() : 0;
  }
  // Reads of present keys that missed the remembered lookups (tests; see find()).
  std::uint64_t lookupMisses() const {
    return lookupMisses_;
  }
  std::uint64_t statementCount() const {
    return file_ ? file_->statements.load() : 0;
  }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  struct Entry {
    std::variant<std::int32_t, float, std::string> value;
    bool dirty = false;   // not known to be on disk (listed in dirty_)
    bool handed = false;  // the latest value went to the worker in batch `seq`
    std::uint64_t seq = 0;
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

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
  // Changes not on disk, and changes not yet handed to the worker.
  bool pending() const {
    return !dirty_.empty() || clearPending_;
  }
  bool unhanded() const {
    return unhanded_ > 0 || (clearPending_ && !clearHanded_);
  }

  // Sends what is not yet handed over (with `retry`, even an empty batch, so the worker tries the
  // disk again). Returns whether a batch was sent.
  bool handOver(bool retry);
  // Moves the batches waiting in outgoing_ to the worker; without `wait`, only if the lock is free
  // at once. True when nothing is left waiting.
  bool deliver(bool wait);
  void workerLoop();
  void stopWorker();
  // Applies the worker's reports: logs, rows read from the file, what is now on disk.
  // Without `wait`, only if the lock is free at once (the next frame tries again).
  void poll(bool wait = false);
  void apply(store::Report& r);
  void adoptRows(std::vector<store::Row>& rows, bool fileWins);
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
  std::size_t unhanded_ = 0;             // nodes in dirty_ whose latest value is not handed over
  bool clearPending_ = false;            // deleteAll() not yet known to be on disk
  bool clearHanded_ = false;             // ... and handed over in batch clearSeq_
  std::uint64_t clearSeq_ = 0;
  Clock::time_point pendingSince_{};  // when the oldest change not handed over was made
  Clock::time_point lastAttempt_{};   // last batch handed over
  bool failing_ = false;              // the worker's last attempt failed
  bool loaded_ = false;               // the file's rows have been read this session
  bool failureLogged_ = false;        // one line per failing period, until a flush succeeds again
  Problem problem_ = Problem::None;
  bool toldNotRead_ = false, toldNotSaving_ = false;
  std::function<void()> onCommitted_;

  // The file side, used by the worker thread only once it runs (on the main thread without one).
  std::unique_ptr<store::StoreFile> file_;
  std::uint64_t sentSeq_ = 0;           // batches handed over so far
  std::vector<store::Batch> outgoing_;  // handed over, not yet in the worker's inbox
  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;  // work for the worker
  std::condition_variable idle_;  // the worker finished a round
  std::vector<store::Batch> inbox_;
  std::vector<store::Report> outbox_;
  std::uint64_t doneSeq_ = 0;  // batches the worker has taken in and tried
  bool checkpointAsked_ = false;
  bool stop_ = false;
  bool working_ = false;
  std::atomic<bool> haveReports_{false};
  std::thread thread_;
  static inline PreferenceStore* current_ = nullptr;  // most recently opened live store
};

}  // namespace engine

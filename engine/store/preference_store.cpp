// The preference store: an in-memory map with dirty tracking on the main thread, and a save worker
// that writes what the main thread hands it (see store_file.cpp for the file itself).
#include "engine/store/preference_store.h"

#include <utility>

#include "engine/core/bit_cast.h"
#include "engine/core/log.h"

namespace engine {
namespace {

bool sameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

std::string storeLine(std::string_view what) {
  std::string line("STORE: [prefs.sqlite3] ");
  line += what;
  return line;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path path) : path_(std::move(path)) {}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& dataDir,
                                                       SaveThread saveThread) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(dataDir / kFileName));
  const bool worker = saveThread == SaveThread::Worker && kDefaultSaveThread == SaveThread::Worker;
  store->file_ = std::make_unique<store::StoreFile>(store->path_, /*autoCheckpoint=*/worker);
  // Read before the first frame, on this thread; on failure the store runs in memory and the
  // worker tries again.
  store::Report first;
  first.attempted = true;
  store->file_->attempt(first);
  store->apply(first);
  store->lastAttempt_ = Clock::now();
  if (worker)
    store->thread_ = std::thread([s = store.get()] { s->workerLoop(); });
  else
    store->file_->setBusyTimeout(0);  // saves run inside frames: a lock fails at once, retried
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
  stopWorker();
  file_.reset();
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
  Entry& e = node.second;
  if (e.dirty && !e.handed) return;  // already waiting for the next hand-over
  if (!unhanded()) pendingSince_ = Clock::now();
  if (!e.dirty) {
    e.dirty = true;
    dirty_.push_back(&node);
  }
  e.handed = false;
  ++unhanded_;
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
  if (!unhanded()) pendingSince_ = Clock::now();
  dirty_.clear();
  unhanded_ = 0;
  values_.clear();
  ++epoch_;  // every node is gone: no remembered lookup may be used again
  clearPending_ = true;
  clearHanded_ = false;
}

std::size_t PreferenceStore::dirtyCount() const {
  if (failing_) return dirty_.size() + (clearPending_ ? 1u : 0u);
  return unhanded_ + (clearPending_ && !clearHanded_ ? 1u : 0u);
}

// ---- handing over ----------------------------------------------------------------------------

bool PreferenceStore::handOver(bool retry) {
  if (!unhanded() && !retry) return false;
  store::Batch batch;
  batch.seq = ++sentSeq_;
  batch.provisional = !loaded_;
  if (clearPending_ && !clearHanded_) {
    batch.clear = true;
    clearHanded_ = true;
    clearSeq_ = batch.seq;
  }
  batch.rows.reserve(unhanded_);
  for (auto* node : dirty_) {
    Entry& e = node->second;
    if (e.handed) continue;
    batch.rows.push_back({node->first, e.value});
    e.handed = true;
    e.seq = batch.seq;
  }
  unhanded_ = 0;
  if (thread_.joinable()) {
    outgoing_.push_back(std::move(batch));
    deliver(/*wait=*/false);
  } else {
    store::Report r;
    r.attempted = true;
    r.doneSeq = batch.seq;
    file_->take(std::move(batch));
    file_->attempt(r);
    apply(r);
  }
  return true;
}

bool PreferenceStore::deliver(bool wait) {
  if (outgoing_.empty()) return true;
  // The worker holds the lock only to swap queues, but a worker descheduled while holding it
  // would stall the frame: without `wait`, what cannot be delivered now goes at the next try.
  std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
  if (wait)
    lock.lock();
  else if (!lock.try_lock())
    return false;
  if (inbox_.empty()) {
    inbox_.swap(outgoing_);
  } else {
    for (store::Batch& b : outgoing_) inbox_.push_back(std::move(b));
    outgoing_.clear();
  }
  lock.unlock();
  wake_.notify_one();
  return true;
}

void PreferenceStore::workerLoop() {
  for (;;) {
    std::vector<store::Batch> jobs;
    bool checkpoint = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !inbox_.empty() || checkpointAsked_; });
      if (inbox_.empty() && !checkpointAsked_) return;  // stopping, nothing left
      jobs.swap(inbox_);
      checkpoint = std::exchange(checkpointAsked_, false);
      working_ = true;
    }
    store::Report r;
    if (!jobs.empty()) {
      r.attempted = true;
      for (store::Batch& b : jobs) {
        r.doneSeq = b.seq;
        file_->take(std::move(b));
      }
      file_->attempt(r);
    }
    if (checkpoint) file_->checkpoint(r);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (r.attempted) doneSeq_ = r.doneSeq;
      working_ = false;
      outbox_.push_back(std::move(r));
      haveReports_.store(true, std::memory_order_release);
    }
    idle_.notify_all();
  }
}

void PreferenceStore::stopWorker() {
  if (!thread_.joinable()) return;
  deliver(/*wait=*/true);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  poll(/*wait=*/true);
}

void PreferenceStore::waitUntilIdle() {
  if (thread_.joinable()) {
    deliver(/*wait=*/true);
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] { return doneSeq_ >= sentSeq_ && !checkpointAsked_ && !working_; });
  }
  poll(/*wait=*/true);
}

void PreferenceStore::poll(bool wait) {
  if (!haveReports_.load(std::memory_order_acquire)) return;
  std::vector<store::Report> reports;
  {
    std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
    if (wait)
      lock.lock();
    else if (!lock.try_lock())
      return;  // picked up at the next frame
    reports.swap(outbox_);
    haveReports_.store(false, std::memory_order_relaxed);
  }
  for (store::Report& r : reports) apply(r);
}

void PreferenceStore::apply(store::Report& r) {
  for (const auto& [level, text] : r.lines) Log::write(level, text);
  if (r.haveRows) adoptRows(r.rows, r.firstRead);
  if (!r.attempted) return;
  if (!r.ok) {
    failing_ = true;
    problem_ = r.problem;
    reportFailure(r.failure);
    return;
  }
  // Everything handed over up to doneSeq is on disk, unless written again since.
  auto keep = dirty_.begin();
  for (auto* node : dirty_) {
    Entry& e = node->second;
    if (e.handed && e.seq <= r.doneSeq)
      e.dirty = e.handed = false;
    else
      *keep++ = node;
  }
  dirty_.erase(keep, dirty_.end());
  if (clearPending_ && clearHanded_ && clearSeq_ <= r.doneSeq) clearPending_ = clearHanded_ = false;
  failing_ = false;
  problem_ = Problem::None;
  if (failureLogged_) {
    Log::info(storeLine("flush succeeded; the disk holds every change again"));
    failureLogged_ = false;
  }
  if (r.committed && onCommitted_) onCommitted_();
}

void PreferenceStore::adoptRows(std::vector<store::Row>& rows, bool fileWins) {
  if (!fileWins) {
    // A file that replaced the one this session wrote: memory wins, the file's other keys stay.
    if (clearPending_) return;  // they are about to be deleted
    for (store::Row& row : rows)
      if (values_.find(row.key) == values_.end())
        values_.emplace(std::move(row.key), Entry{std::move(row.value)});
    return;
  }
  // The first read of the file: its values win over those written before, which the game wrote
  // without having seen them (a deleteAll() included).
  const bool late = failing_;
  loaded_ = true;
  clearPending_ = clearHanded_ = false;
  std::size_t replaced = 0;
  for (store::Row& row : rows) {
    auto it = values_.find(row.key);
    if (it == values_.end()) {
      values_.emplace(std::move(row.key), Entry{std::move(row.value)});
      continue;
    }
    Entry& e = it->second;
    if (e.dirty) ++replaced;
    e.value = std::move(row.value);
    e.dirty = e.handed = false;
  }
  auto keep = dirty_.begin();
  unhanded_ = 0;
  for (auto* node : dirty_) {
    if (!node->second.dirty) continue;
    if (!node->second.handed) ++unhanded_;
    *keep++ = node;
  }
  dirty_.erase(keep, dirty_.end());
  if (late)
    Log::info(storeLine("read at last; its values replace " + std::to_string(replaced) +
                        " written while it could not be read"));
}

// ---- flushing --------------------------------------------------------------------------------

bool PreferenceStore::save() {
  if (path_.empty()) return flush();
  poll();
  handOver(/*retry=*/false);
  return !failing_;
}

bool PreferenceStore::flush() {
  if (path_.empty()) {
    for (auto* node : dirty_) node->second.dirty = node->second.handed = false;
    dirty_.clear();
    unhanded_ = 0;
    clearPending_ = clearHanded_ = false;
    return true;
  }
  poll();
  if (!pending()) return true;
  handOver(/*retry=*/true);
  lastAttempt_ = Clock::now();
  waitUntilIdle();
  return !pending();
}

void PreferenceStore::flushIfDue(Clock::time_point now) {
  deliver(/*wait=*/false);
  poll();
  if (path_.empty()) {
    if (pending() && now - pendingSince_ >= kAutoFlushDelay) flush();
    return;
  }
  if (failing_) {
    // The disk failed (or was never read): try again at most once per delay, with or without
    // new changes, so a file that comes back is read and written.
    if (now - lastAttempt_ < kAutoFlushDelay) return;
    handOver(/*retry=*/true);
    lastAttempt_ = now;
    return;
  }
  if (unhanded() && now - pendingSince_ >= kAutoFlushDelay) {
    handOver(/*retry=*/false);
    lastAttempt_ = now;
  }
}

void PreferenceStore::checkpointNow() {
  if (!file_) return;
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      checkpointAsked_ = true;
    }
    wake_.notify_one();
    return;
  }
  store::Report r;
  file_->checkpoint(r);
  apply(r);
}

PreferenceStore::Problem PreferenceStore::takeProblemToTell() {
  bool* told = problem_ == Problem::NotRead     ? &toldNotRead_
               : problem_ == Problem::NotSaving ? &toldNotSaving_
                                                : nullptr;
  if (!told || *told) return Problem::None;
  *told = true;
  return problem_;
}

void PreferenceStore::onEndFrame(Engine&) {
  flushIfDue(Clock::now());
}
void PreferenceStore::onFocusLost(Engine&) {
  save();
  checkpointNow();
}
void PreferenceStore::onShutdown(Engine&) {
  flush();
  stopWorker();
}

void PreferenceStore::reportFailure(const std::string& what) {
  if (failureLogged_) return;
  Log::warning(storeLine(what + "; kept in memory, will retry"));
  failureLogged_ = true;
}

}  // namespace engine

#pragma once
// Counts the syncs SQLite asks of the disk while one is alive: a sync is what a store
// costs a phone's flash, and the store's promise is to spend them only where a crash
// could otherwise lose data. The counter stands in front of the system's own file
// layer as the default one, so the store under test opens its file as it always does.
namespace fp::test {

class SyncCounter {
 public:
  SyncCounter();
  ~SyncCounter();
  SyncCounter(const SyncCounter&) = delete;
  SyncCounter& operator=(const SyncCounter&) = delete;

  /// Syncs of every file (the store, its log, the folder they stand in) so far.
  int syncs() const;
  void Reset();
};

}  // namespace fp::test

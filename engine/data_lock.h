#pragma once
// One run at a time on a data folder. Two runs writing the same settings store would
// each find the file changed under them at every frame; the second is told the folder
// is in use instead. The lock is the system's advisory file lock, released when the
// process ends however it ends.
#include <filesystem>
#include <string>

namespace fp::engine {

class DataFolderLock {
 public:
  enum class State {
    Held,         ///< this run holds the folder
    InUse,        ///< another run holds it: do not play
    Unsupported,  ///< the file system has no locks (the browser's, some network shares)
    Failed,       ///< no lock file could be made (a read-only folder)
  };

  /// Takes the lock of `folder` (made when missing), without waiting.
  static DataFolderLock Take(const std::filesystem::path& folder);
  /// For a folder on a file system known to have no locks, where the system's lock
  /// call would pretend to succeed (the browser's storage): Unsupported, with the
  /// message a run says once. `why` names the file system.
  static DataFolderLock Unsupported(const std::filesystem::path& folder, const std::string& why);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  ~DataFolderLock();

  State state() const { return state_; }
  /// What to tell once, empty when the lock is simply held.
  const std::string& message() const { return message_; }

  /// The file, inside the folder, whose lock stands for the folder's.
  static constexpr const char* kFileName = "run.lock";

  /// How the lock is asked of the system, as flock(2) is called. Tests put in their own
  /// to stand for file systems this machine does not have; returns the one it replaces.
  using LockCall = int (*)(int fd, int operation);
  static LockCall ReplaceLockCall(LockCall call);

 private:
  DataFolderLock(int fd, State state, std::string message)
      : fd_(fd), state_(state), message_(std::move(message)) {}
  int fd_ = -1;
  State state_;
  std::string message_;
};

}  // namespace fp::engine

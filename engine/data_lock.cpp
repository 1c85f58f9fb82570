/*
 * Keeps one run at a time on a data folder by holding an open descriptor with an exclusive flock
 * on a file inside it. Take tries the lock once and sorts the outcome into a State and a message;
 * only Held carries a descriptor. Moving hands the descriptor over, so a single object closes it.
 */
#include "engine/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace fp::engine {

namespace fs = std::filesystem;

namespace {
DataFolderLock::LockCall gLockCall = [](int fd, int operation) { return ::flock(fd, operation); };
std::string Where(const fs::path& folder) { return "data folder '" + folder.string() + "'"; }
std::string WithoutLocks(const fs::path& folder, const std::string& why) {
  return Where(folder) + " is on a file system without locks (" + why +
         "); another run on it at the same time would not be noticed";
}
}  // namespace

DataFolderLock DataFolderLock::Unsupported(const fs::path& folder, const std::string& why) {
  return {-1, State::Unsupported, WithoutLocks(folder, why)};
}

DataFolderLock::LockCall DataFolderLock::ReplaceLockCall(LockCall call) {
  return std::exchange(gLockCall, call);
}

DataFolderLock DataFolderLock::Take(const fs::path& folder) {
  std::error_code ec;
  // The error is not checked here: if the folder is missing, the opens below fail and give the
  // reason.
  fs::create_directories(folder, ec);
  const fs::path file = folder / kFileName;
  const std::string where = Where(folder);
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // flock needs no write access, so an existing lock file that cannot be written can still be
  // locked.
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return {-1, State::Failed,
            where + " cannot be locked (" + std::strerror(errno) +
                "); another run on it at the same time would not be noticed"};
  if (gLockCall(fd, LOCK_EX | LOCK_NB) == 0) return {fd, State::Held, ""};
  // Copied at once, because close may overwrite errno before the message is built.
  const int error = errno;
  if (error == EWOULDBLOCK) {
    ::close(fd);
    return {-1, State::InUse,
            where + " is in use by another run; wait for it to end or give another --data-dir"};
  }
  ::close(fd);
  return {-1, State::Unsupported, WithoutLocks(folder, std::strerror(error))};
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(other.fd_), state_(other.state_), message_(std::move(other.message_)) {
  // Keeps the moved-from object's destructor from closing the descriptor and so dropping the lock.
  other.fd_ = -1;
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // Gives up the lock held so far before taking over the other.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    state_ = other.state_;
    message_ = std::move(other.message_);
    other.fd_ = -1;
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace fp::engine

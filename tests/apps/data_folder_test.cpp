// The data folder's lock where the file system has none: the run says so once, however
// many times a script restarts it, and plays on.
#include <gtest/gtest.h>
#include <sys/file.h>

#include <cerrno>

#include "engine/data_lock.h"
#include "tests/apps/one_scene_run.h"

namespace fp::app {
namespace {

using engine::DataFolderLock;

/// Stands for a file system without locks for as long as it lives.
class NoLocks {
 public:
  NoLocks()
      : old_(DataFolderLock::ReplaceLockCall([](int, int) {
          errno = ENOLCK;
          return -1;
        })) {}
  ~NoLocks() { DataFolderLock::ReplaceLockCall(old_); }

 private:
  DataFolderLock::LockCall old_;
};

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(DataFolder, WithoutLocksTheRunSaysSoOnceAndPlaysOn) {
  NoLocks noLocks;
  const test::Played run = test::PlayOneScene(
      R"({"name": "a", "objects": [{"id": "label", "components": [{"type": "TextLabel", "text": "hi"}]}]})",
      R"({"steps": [{"frame": 2, "restart": true}, {"frame": 4, "restart": true},
                    {"frame": 6, "expect": {"text": {"label": "hi"}}}]})");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Count(run.err, "is on a file system without locks"), 1) << run.err;
  EXPECT_NE(run.err.find("another run on it at the same time would not be noticed"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace fp::app

// The window refuses what the headless runner refuses, before any window opens: a bad
// template of the build, and a data folder another run holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/data_lock.h"
#include "window/session.h"

namespace fp::window {
namespace {

namespace fs = std::filesystem;

class SessionRefuses : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("fp-session-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "build.json")
        << R"({"scenes": ["scene.json"], "templates": ["crate.json"]})";
    std::ofstream(dir_ / "scene.json") << R"({"name": "a", "objects": [{"id": "x"}]})";
    std::ofstream(dir_ / "crate.json") << R"({"id": "crate", "components": [{"type": "Nope"}]})";
    o_.build = (dir_ / "build.json").string();
    o_.dataDir = (dir_ / "data").string();
    o_.shotAt = 0.1;
    o_.shotOut = (dir_ / "shot.png").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  int Play() {
    std::stringstream err;
    auto* old = std::cerr.rdbuf(err.rdbuf());
    const int status = RunSession(o_);
    std::cerr.rdbuf(old);
    said_ = err.str();
    return status;
  }

  fs::path dir_;
  SessionOptions o_;
  std::string said_;
};

TEST_F(SessionRefuses, ABadTemplateBeforeTheFirstFrame) {
  EXPECT_EQ(Play(), 2);
  EXPECT_NE(said_.find("crate.json: object 'crate': unknown component \"Nope\""), std::string::npos)
      << said_;
  EXPECT_FALSE(fs::exists(o_.shotOut)) << "nothing was played";
}

TEST_F(SessionRefuses, ADataFolderInUseByAnotherRun) {
  std::ofstream(dir_ / "crate.json") << R"({"id": "crate"})";
  engine::DataFolderLock other = engine::DataFolderLock::Take(o_.dataDir);
  ASSERT_EQ(other.state(), engine::DataFolderLock::State::Held);
  EXPECT_EQ(Play(), 2);
  EXPECT_NE(said_.find("is in use by another run"), std::string::npos) << said_;
  EXPECT_FALSE(fs::exists(o_.shotOut));
}

}  // namespace
}  // namespace fp::window

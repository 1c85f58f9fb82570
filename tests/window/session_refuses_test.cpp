// The window refuses what the headless runner refuses, before any window opens (a bad
// template of the build, a data folder another run holds), and ends as it ends when the
// stored settings could not be written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "engine/data_lock.h"
#include "engine/settings_store.h"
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

  /// Runs the window program as a player starts it, in a process of its own; `command`
  /// sends its errors to err.txt, which is read into said_.
  int RunProgram(const std::string& command) {
    const int raw = std::system(command.c_str());
    std::ifstream err(dir_ / "err.txt");
    said_.assign(std::istreambuf_iterator<char>(err), {});
    return raw;
  }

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

TEST_F(SessionRefuses, InputInTheFirstFrameOfAChainedPart) {
  // The window learns that a part has begun only in its first frame, too late for
  // events of that frame: said_ before any window opens, naming the part's file.
  std::ofstream(dir_ / "crate.json") << R"({"id": "crate"})";
  std::ofstream(dir_ / "part.json") << R"({"scene": "a", "steps": [{"frame": 1, "press": "P"}]})";
  std::ofstream(dir_ / "chain.json") << R"({"scene": "a", "chain": ["part.json"]})";
  o_.shotAt.reset();
  o_.script = (dir_ / "chain.json").string();
  EXPECT_EQ(Play(), 2);
  EXPECT_NE(said_.find("part.json: input in the first frame of a part of a chain cannot be "
                       "played through the window"),
            std::string::npos)
      << said_;
  EXPECT_FALSE(fs::exists(dir_ / "data")) << "no run began";
}

TEST_F(SessionRefuses, NoDisplayToPlayOn) {
  // Run as a player starts it, where SDL finds no display and falls back on its own to a
  // driver that shows nothing: the window says so rather than play unseen.
  const std::string command = "cd '" + dir_.string() +
                              "' && env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY '" +
                              std::getenv("FPMISSION") + "' play '" + std::getenv("FP_SOURCE_DIR") +
                              "/content/build.json' --frames 3 --mute --data-dir data 2>err.txt";
  const int raw = RunProgram(command);
  ASSERT_TRUE(WIFEXITED(raw)) << said_;
  EXPECT_EQ(WEXITSTATUS(raw), 2) << said_;
  EXPECT_NE(said_.find("fpmission: no window can be opened: no display was found"),
            std::string::npos)
      << said_;
}

TEST_F(SessionRefuses, AFullDiskAtTheEndGivesStatusThree) {
  const std::string source = std::getenv("FP_SOURCE_DIR");
  std::string slides = R"({"scene": "level0", "frame_time": 0.0166667, "steps": [)";
  for (int i = 1; i <= 30; ++i)
    slides += (i > 1 ? ", " : "") + std::string(R"({"frame": )") + std::to_string(i) +
              R"(, "slide": "volumeSlider", "value": )" + std::to_string(i / 31.0) + "}";
  std::ofstream(dir_ / "s.json") << slides << "]}";
  {
    std::string warning;
    auto store = engine::SettingsStore::Open(dir_ / "data" / "settings.db", &warning);
    store->SetInt("made", 1);
    ASSERT_TRUE(store->Commit()) << warning;
  }
  // Files may grow to the log's shared memory and a few frames of the log, no more: the
  // volume written in every frame soon finds the disk full. The window plays in a
  // process of its own, as a player starts it.
  const std::string command = "cd '" + dir_.string() +
                              "' && trap '' XFSZ && prlimit --fsize=36864 '" +
                              std::getenv("FPMISSION") + "' play '" + source +
                              "/content/build.json' --offscreen --data-dir data --script s.json "
                              "2>err.txt";
  const int raw = RunProgram(command);
  ASSERT_TRUE(WIFEXITED(raw)) << said_;
  EXPECT_EQ(WEXITSTATUS(raw), 3) << said_;
  EXPECT_NE(said_.find("the changes of this run are lost"), std::string::npos) << said_;
}

}  // namespace
}  // namespace fp::window

// `fpmission run` refuses bad files before the first frame, naming file and place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/run_options.h"
#include "tests/apps/one_scene_run.h"

namespace fp::app {
namespace {

namespace fs = std::filesystem;

// Each test lays out a small build in a folder of its own, runs the program in-process on it, then
// checks the exit status and the text caught from the error stream. The build file written at
// set-up names scene.json, so a test has to write that scene before its first run. Runs in one
// test share the folder: a new script or scene replaces the previous one, and the results of the
// last run replace those before it. Status 2 stands for refused input, 1 for a failed expectation
// and 0 for a run that held.
class RunRefuses : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests apart, even when several processes run them at
    // once.
    dir_ =
        fs::temp_directory_path() / ("fp-run-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files left by a killed run under the same process id would otherwise leak into this one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("build.json", R"({"scenes": ["scene.json"]})");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Replaces a file that already exists. Folders in the name are not created, so they must be
  // there first.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }

  /// Runs the build and returns the exit status; what it printed goes to `printed`.
  int RunWith(const std::string& script = "", bool toTheEnd = false) {
    RunOptions o;
    o.build = (dir_ / "build.json").string();
    o.dataDir = (dir_ / "data").string();
    // Without a script to stop it the run needs a limit. Three frames still reach a step at frame
    // 2, but not one at 0.3 seconds, which needs `toTheEnd`.
    if (!toTheEnd) o.frames = 3;
    o.playedSeconds = &played;
    o.quiet = true;
    if (!script.empty()) {
      Write("script.json", script);
      o.script = (dir_ / "script.json").string();
    }
    std::stringstream err;
    // The error stream borrows the buffer of a local, so the old buffer must go back before this
    // method returns.
    auto* old = std::cerr.rdbuf(err.rdbuf());
    int status = fp::app::Run(o);
    std::cerr.rdbuf(old);
    printed = err.str();
    return status;
  }
  // Holds the last run only, so check it before calling RunWith again.
  std::string printed;
  double played = 0;
  fs::path dir_;
};

struct BadScene {
  const char* what;
  const char* scene;
  // A part of the printed text, not the whole of it.
  const char* message;
};

TEST_F(RunRefuses, EachKindOfBadScene) {
  const BadScene cases[] = {
      {"not JSON", R"({"name": "a", "objects": [)", "not valid JSON"},
      {"unknown component",
       R"({"name": "a", "objects": [{"id": "x", "components": [{"type": "Nope"}]}]})",
       "object 'x': unknown component \"Nope\""},
      {"unknown field",
       R"({"name": "a", "objects": [{"id": "x", "components": [{"type": "TextLabel", "txet": "hi"}]}]})",
       "object 'x', TextLabel: unknown field \"txet\""},
      {"wrong type",
       R"({"name": "a", "objects": [{"id": "x", "components": [{"type": "TextLabel", "text": 5}]}]})",
       "object 'x', TextLabel, field 'text': expected a string"},
      {"dangling id",
       R"({"name": "a", "objects": [{"id": "x", "components": [{"type": "Button", "onClick": [{"target": "ghost", "op": "Click"}]}]}]})",
       "no object with id 'ghost'"},
      {"duplicate id", R"({"name": "a", "objects": [{"id": "x"}, {"id": "x"}]})", "duplicate id"},
      {"missing parent", R"({"name": "a", "objects": [{"id": "x", "parent": "nobody"}]})",
       "object 'x', field 'parent': no object with id 'nobody'"},
  };
  // No script is passed, so a refusal can only come from the scene or the build around it.
  for (const BadScene& c : cases) {
    Write("scene.json", c.scene);
    EXPECT_EQ(RunWith(), 2) << c.what;
    EXPECT_NE(printed.find("scene.json"), std::string::npos) << c.what << ": " << printed;
    EXPECT_NE(printed.find(c.message), std::string::npos) << c.what << ": " << printed;
  }
}

TEST_F(RunRefuses, BadScriptsAndPassesAGoodOne) {
  Write(
      "scene.json",
      R"({"name": "a", "objects": [{"id": "label", "components": [{"type": "TextLabel", "text": "hi"}]}]})");
  EXPECT_EQ(RunWith(R"({"steps": [{"at": 0, "jump": true}]})"), 2);
  EXPECT_NE(printed.find("step 1: unknown step \"jump\""), std::string::npos) << printed;
  EXPECT_EQ(RunWith(R"({"steps": [{"expect": {}}]})"), 2);
  EXPECT_NE(printed.find("needs \"at\""), std::string::npos) << printed;
  // The script is well formed here, so the run starts and ends with 1 rather than 2.
  EXPECT_EQ(RunWith(R"({"steps": [{"at": 0, "expect": {"text": {"label": "bye"}}}]})"), 1);
  EXPECT_NE(printed.find("text of 'label' to be \"bye\", it is \"hi\""), std::string::npos)
      << printed;
  EXPECT_EQ(
      RunWith(R"({"steps": [{"frame": 2, "expect": {"text": {"label": "hi"}, "scene": "a"}}]})"), 0)
      << printed;
}

TEST_F(RunRefuses, ChainsThatCannotPlay) {
  Write("scene.json", R"({"name": "a", "objects": []})");
  Write("chained.json", R"({"scene": "a", "chain": ["x.json"]})");
  Write("fast.json", R"({"frame_time": 0.01, "steps": []})");
  const struct {
    // Raw JSON for the value of "chain", spliced into a script below.
    const char* chain;
    const char* message;
  } cases[] = {
      {R"(["../script.json"])", "\"../script.json\" must name a script beside this one"},
      {R"(["/etc/passwd"])", "must name a script beside this one"},
      {R"([])", "\"chain\" must be a list"},
      {R"([5])", "chain entry 1: a script file name or an object"},
      {R"(["missing.json"])", "missing.json"},
      {R"(["chained.json"])", "chained.json: a chained script cannot have \"chain\""},
      {R"(["fast.json"])", "fast.json: its \"frame_time\" differs from the chain's"},
      {R"([{"scene": "a", "wait": 0}])", "\"wait\" must be seconds above 0"},
      {R"([{"steps": [{"at": 0, "jump": 1}]}])", "chain entry 1: step 1: unknown step \"jump\""},
  };
  for (const auto& c : cases) {
    // The outer frame time of 0.02 is what makes fast.json, with its 0.01, a mismatch.
    EXPECT_EQ(RunWith(std::string(R"({"frame_time": 0.02, "chain": )") + c.chain + "}"), 2)
        << c.chain;
    EXPECT_NE(printed.find(c.message), std::string::npos) << c.chain << ": " << printed;
  }
  EXPECT_EQ(RunWith(R"({"steps": [], "chain": [{"steps": []}]})"), 2);
  EXPECT_NE(printed.find("not both"), std::string::npos) << printed;
}

TEST_F(RunRefuses, NothingOfAChainToBeSkipped) {
  Write(
      "scene.json",
      R"({"name": "a", "objects": [{"id": "label", "components": [{"type": "TextLabel", "text": "hi"}]}]})");
  // Each part counts from its own start, and the run ends once the last is over.
  Write("first.json", R"({"scene": "a", "frame_time": 0.02, "seed": 3,
      "steps": [{"at": 0.3, "expect": {"text": {"label": "hi"}}}]})");
  EXPECT_EQ(RunWith(R"({"frame_time": 0.02, "chain": ["first.json",
      {"steps": [{"at": 0.3, "expect": {"scene": "a"}}]}]})",
                    true),
            0)
      << printed;
  // Two parts of 0.3 seconds each make 0.6; had the second counted from the start of the run, play
  // would end near 0.3. The small allowance covers rounding in the summed frame times.
  EXPECT_GE(played, 0.6 - 1e-6);
  EXPECT_LT(played, 0.7);
  // A failure names the chained script it is in; a scene that never comes fails the
  // run instead of leaving the rest of the chain unplayed in silence.
  Write("second.json",
        R"({"scene": "a", "steps": [{"at": 0.1, "expect": {"text": {"label": "bye"}}}]})");
  // One run has to report both failures, so the failed expectation in the first part must not end
  // the chain.
  EXPECT_EQ(RunWith(R"({"chain": ["second.json", {"scene": "nowhere", "wait": 0.5},
      {"steps": [{"at": 0, "expect": {"scene": "a"}}]}]})",
                    true),
            1);
  EXPECT_NE(printed.find("second.json: step 1"), std::string::npos) << printed;
  EXPECT_NE(printed.find("scene 'nowhere' did not come within 0.5 s (it is 'a')"),
            std::string::npos)
      << printed;
  // About 0.1 seconds of the first part plus the 0.5 second wait: the run gives up soon after the
  // wait expires.
  EXPECT_LT(played, 1.0);
}

TEST_F(RunRefuses, ToOverwriteAnUnreadableStore) {
  Write("scene.json", R"({"name": "a", "objects": []})");
  // Must exist before the write below, since opening a file for writing does not create its
  // folder.
  fs::create_directories(dir_ / "data");
  Write("data/settings.db", "this is not a settings store");
  EXPECT_EQ(RunWith(), 0) << "play goes on with an empty store";
  EXPECT_NE(printed.find("cannot be read"), std::string::npos) << printed;
  bool keptAside = false;
  for (const auto& f : fs::directory_iterator(dir_ / "data"))
    if (f.path().filename().string().rfind("settings.db.unreadable", 0) == 0) {
      // The prefix match allows for a suffix on the name; the content shows that the old bytes
      // survived.
      std::ifstream in(f.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      keptAside = text == "this is not a settings store";
    }
  EXPECT_TRUE(keptAside);
}

TEST(RunReports, EachFaultOnceAndAtTheEndHowOftenPlayMetIt) {
  const test::Played p = test::PlayOneScene(
      R"({"name": "a", "objects": [{"id": "hud", "components": [{"type": "AmmoMission"}]}]})",
      R"({"steps": [{"frame": 31, "stop": true}]})");
  EXPECT_EQ(p.status, 0) << p.err;
  const std::string fault = "object 'hud', AmmoMission.OnFrame: field text";
  const std::size_t first = p.err.find(fault);
  ASSERT_NE(first, std::string::npos) << p.err;
  const std::size_t tally = p.err.find("fpmission: met 30 times: missing reference");
  ASSERT_NE(tally, std::string::npos) << p.err;
  // The next match after the first must be the one found from the tally onwards. With the first at
  // 0 and the tally at 200, a repeat at 120 would give 120 on the left and at least 200 on the
  // right.
  EXPECT_EQ(p.err.find(fault, first + 1), p.err.find(fault, tally)) << "printed once in play";
}

}  // namespace
}  // namespace fp::app

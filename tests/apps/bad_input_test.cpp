// Hostile input through the command line: every bad file or option ends in one line
// naming the file and the place and exit status 2 (1 for a failed expectation); none
// crashes, hangs or is played silently.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data_lock.h"

namespace fp::app {
namespace {

namespace fs = std::filesystem;

// The size is reserved first, so a million brackets are appended without growing the string again
// and again.
std::string Repeat(const std::string& part, int times) {
  std::string out;
  out.reserve(part.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

/// Children nested `depth` deep, written without recursion.
std::string NestedScene(int depth) {
  // Each object opens a brace and a list, so a depth of 70 makes 2 + 140 = 142 JSON levels. That
  // is within the parser's 256, and the limit of 64 object levels is what refuses it, at o65 with
  // its 65 ancestors. A depth of 10,000 meets the parser's limit first.
  std::string s = R"({"name": "a", "objects": [)";
  for (int i = 0; i < depth; ++i) s += R"({"id": "o)" + std::to_string(i) + R"(", "children": [)";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s + "]}";
}

/// A chain of `length` objects, each the parent of the next.
std::string ParentChain(int length) {
  // The objects stand side by side in one list, so the JSON stays shallow however long the chain
  // is and only the parent limit can refuse it. ParentChain(3) gives o0, o1 with parent o0, and o2
  // with parent o1.
  std::string s = R"({"name": "a", "objects": [{"id": "o0"})";
  for (int i = 1; i < length; ++i)
    s +=
        R"(, {"id": "o)" + std::to_string(i) + R"(", "parent": "o)" + std::to_string(i - 1) + "\"}";
  return s + "]}";
}

// The scene each case starts with. Its label reads "hi", which is what makes the script that
// expects "bye" fail.
const char* const kGoodScene =
    R"({"name": "a", "objects": [{"id": "label", "components": [{"type": "TextLabel", "text": "hi"}]}]})";

// One run of the program: the files that differ from the good build, the arguments, and what must
// come back. An empty `said` matches any output.
struct Case {
  std::string what;
  std::vector<std::pair<std::string, std::string>> files;  ///< name, text
  std::string args;                                        ///< after the program name
  int status;
  std::string said;  ///< a part of what it printed
};

// Runs the real program through the shell in a temporary folder and keeps its exit status and
// error text. Each Play wipes the folder, so a test that needs the files of an earlier run must
// build its own command instead of calling Play again.
class CommandLine : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("fp-bad-input-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// Plays the case in a fresh folder; returns the status and keeps what went to stderr.
  int Play(const Case& c) {
    // Starts from a good build and scene, then writes the case's files over them, so a case lists
    // only what is bad about it.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(dir_ / "build.json") << R"({"scenes": ["scene.json"]})";
    std::ofstream(dir_ / "scene.json") << kGoodScene;
    for (const auto& [name, text] : c.files) {
      // Makes folders for names such as "empty/readme.txt"; for a plain name the folder already
      // exists and nothing happens.
      fs::create_directories((dir_ / name).parent_path());
      std::ofstream(dir_ / name) << text;
    }
    // The FPMISSION variable gives the program's path; without it the shell looks for fpmission on
    // its search path.
    const char* program = std::getenv("FPMISSION");
    // Changing into the folder lets cases use short relative names, which then appear in the
    // messages they expect. Normal output goes to out.txt and does not count towards `printed`.
    std::string command = "cd '" + dir_.string() + "' && '" + (program ? program : "fpmission") +
                          "' " + c.args + " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    std::ifstream err(dir_ / "err.txt");
    printed = std::string((std::istreambuf_iterator<char>(err)), {});
    // A shell that outlives a crashed program reports 128 plus the signal number instead, such as
    // 139 for signal 11. Neither that nor -1 is a status that a case expects.
    if (!WIFEXITED(raw)) return -1;  // killed by a signal: a crash
    return WEXITSTATUS(raw);
  }
  // The error text of the latest Play, replaced by the next one.
  std::string printed;
  fs::path dir_;
};

// The three frames keep a run short if a bad file is accepted after all, and the data folder lies
// inside the temporary one.
const std::string kRun = "run build.json --quiet --data-dir data --frames 3";

TEST_F(CommandLine, RefusesEachBadFileWithOneLineNamingFileAndPlace) {
  const std::string build = "build.json";
  // The numbers sit just past a limit. 4294967296 is 2^32 and would become 0 in 32 bits, a valid
  // layer; 4294967297 would become 1, a valid width or step count; 2147483648 is one more than an
  // int holds. As a float, 1e-50 rounds to 0 and 1e308 is infinite, although both are ordinary
  // doubles.
  const Case cases[] = {
      {"children nested 10,000 deep",
       {{"scene.json", NestedScene(10000)}},
       kRun,
       2,
       "scene.json: line 1: not valid JSON: lists and objects nest deeper than 256 levels"},
      {"a million nested lists",
       {{"scene.json", Repeat("[", 1000000) + Repeat("]", 1000000)}},
       kRun,
       2,
       "scene.json: line 1: not valid JSON: lists and objects nest deeper"},
      {"children nested past the limit",
       {{"scene.json", NestedScene(70)}},
       kRun,
       2,
       "scene.json: object 'o65': nested deeper than 64 levels"},
      {"a chain of 100,000 parents",
       {{"scene.json", ParentChain(100000)}},
       kRun,
       2,
       "scene.json: object 'o65', field 'parent': more than 64 levels of parents"},
      {"its own parent",
       {{"scene.json", R"({"name": "a", "objects": [{"id": "x", "parent": "x"}]})"}},
       kRun,
       2,
       "scene.json: object 'x', field 'parent': an object cannot be its own parent"},
      {"a circle of parents",
       {{"scene.json",
         R"({"name": "a", "objects": [{"id": "x", "parent": "y"}, {"id": "y", "parent": "x"}]})"}},
       kRun,
       2,
       "field 'parent': the parents go round in a circle: x -> y -> x"},
      {"a layer that would wrap",
       {{"scene.json", R"({"name": "a", "objects": [{"id": "x", "layer": 4294967296}]})"}},
       kRun,
       2,
       "scene.json: object 'x': \"layer\" must be a whole number from 0 to 31"},
      {"an int field that would wrap",
       {{"scene.json",
         R"({"name": "a", "objects": [{"id": "x", "components": [{"type": "Weapon", "ammo": 2147483648}]}]})"}},
       kRun,
       2,
       "scene.json: object 'x', Weapon, field 'ammo': 2147483648 is out of range"},
      {"an enumeration given a number it does not have",
       {{"scene.json",
         R"({"name": "a", "objects": [{"id": "x", "components": [{"type": "Weapon", "kind": 7}]}]})"}},
       kRun,
       2,
       "scene.json: object 'x', Weapon, field 'kind': expected one of"},
      {"a key given twice",
       {{"scene.json", "{\"name\": \"a\",\n \"objects\": [{\"id\": \"x\",\n \"id\": \"y\"}]}"}},
       kRun,
       2,
       "scene.json: line 3: not valid JSON: the key \"id\" is given twice"},
      {"a number too large for a double",
       {{"scene.json",
         "{\"name\": \"a\",\n\n \"objects\": [{\"id\": \"x\", \"position\": [1e+9999, 0, 0]}]}"}},
       kRun,
       2,
       "scene.json: line 3: not valid JSON: number overflow parsing '1e+9999'"},
      {"steps per frame that would wrap",
       {{build, R"({"scenes": ["scene.json"], "settings": {"max_steps_per_frame": 4294967297}})"}},
       kRun,
       2,
       "build.json: settings: \"max_steps_per_frame\" must be a whole number from 1"},
      {"a screen width that would wrap",
       {{build, R"({"scenes": ["scene.json"], "settings": {"screen": [4294967297, 720]}})"}},
       kRun,
       2,
       "build.json: settings: \"screen\" must be [width, height]"},
      {"a fixed step that is 0 as a float",
       {{build, R"({"scenes": ["scene.json"], "settings": {"fixed_step": 1e-50}})"}},
       kRun,
       2,
       "build.json: settings: \"fixed_step\" must be seconds"},
      {"a fixed step that is infinite as a float",
       {{build, R"({"scenes": ["scene.json"], "settings": {"fixed_step": 1e308}})"}},
       kRun,
       2,
       "build.json: settings: \"fixed_step\" must be seconds"},
      {"two templates with one id",
       {{build, R"({"scenes": ["scene.json"], "templates": ["t1.json", "t2.json"]})"},
        {"t1.json", R"({"id": "crate"})"},
        {"t2.json", R"({"id": "crate"})"}},
       kRun,
       2,
       "t2.json: template id 'crate' is used by an earlier template file too"},
      {"a template with an unknown component",
       {{build, R"({"scenes": ["scene.json"], "templates": ["t.json"]})"},
        {"t.json", R"({"id": "crate", "components": [{"type": "Nope"}]})"}},
       kRun,
       2,
       "t.json: object 'crate': unknown component \"Nope\""},
      {"check: a template with an unknown component",
       {{build, R"({"scenes": ["scene.json"], "templates": ["t.json"]})"},
        {"t.json", R"({"id": "crate", "components": [{"type": "Nope"}]})"}},
       "check build.json",
       2,
       "t.json: object 'crate': unknown component \"Nope\""},
      {"check: a circle of parents",
       {{"scene.json",
         R"({"name": "a", "objects": [{"id": "x", "parent": "y"}, {"id": "y", "parent": "x"}]})"}},
       "check build.json",
       2,
       "the parents go round in a circle"},
      {"map: children nested 10,000 deep",
       {{"scene.json", NestedScene(10000)}},
       "map build.json --out map.svg",
       2,
       "scene.json: line 1: not valid JSON: lists and objects"},
      {"a folder without a manifest",
       {{"empty/readme.txt", "no build here"}},
       "run empty --quiet --data-dir data",
       2,
       "empty: is a folder without a build.json; give a build manifest file"},
  };
  // The checks do not stop the loop, so one run of the test shows each case that fails, by its
  // description.
  for (const Case& c : cases) {
    // Play must come first, since the two checks below read the `printed` it fills.
    EXPECT_EQ(Play(c), c.status) << c.what << ": " << printed;
    EXPECT_NE(printed.find(c.said), std::string::npos) << c.what << ": " << printed;
    // Exactly one line break: a silent refusal fails here, and so does one that adds further
    // lines.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << c.what << ": " << printed;
  }
}

TEST_F(CommandLine, RefusesBadScriptsNamingTheScriptAndTheField) {
  // 9223372036854775807 is the largest 64-bit signed number, so no frame could be counted after
  // it. The case with a step at 1e8 seconds leaves out kRun's three frames, so that the script's
  // last step sets the length; 1e8 seconds pass 1000000000 frames at any frame time below 0.1 s.
  // The last case has a valid script whose expectation is not met, hence status 1.
  const Case cases[] = {
      {"a frame time that is 0 as a float",
       {{"s.json", R"({"frame_time": 1e-50})"}},
       kRun + " --script s.json",
       2,
       "s.json: \"frame_time\" must be a positive number"},
      {"a step at the last frame a long holds",
       {{"s.json", R"({"steps": [{"frame": 9223372036854775807, "stop": true}]})"}},
       kRun + " --script s.json",
       2,
       "s.json: step 1: \"frame\" must be a frame number from 1"},
      {"a step at 1e308 seconds",
       {{"s.json", R"({"steps": [{"at": 1e308, "stop": true}]})"}},
       kRun + " --script s.json",
       2,
       "s.json: step 1: \"at\" must be seconds from 0"},
      {"a hold for 1e308 seconds",
       {{"s.json", R"({"steps": [{"at": 0, "hold": "Use", "for": 1e308}]})"}},
       kRun + " --script s.json",
       2,
       "s.json: step 1: \"for\" must be seconds from 0"},
      {"a number too large for a double",
       {{"s.json", "{\"steps\": [\n{\"at\": 1e+9999, \"stop\": true}]}"}},
       kRun + " --script s.json",
       2,
       "s.json: line 2: not valid JSON: number overflow"},
      {"a last step too far away to play",
       {{"s.json", R"({"steps": [{"at": 1e8, "stop": true}]})"}},
       "run build.json --quiet --data-dir data --script s.json",
       2,
       "s.json: the last step, at 100000000 s, is more than 1000000000 frames"},
      {"an expectation that fails",
       {{"s.json", R"({"steps": [{"at": 0, "expect": {"text": {"label": "bye"}}}]})"}},
       kRun + " --script s.json",
       1,
       "s.json: step 1"},
  };
  for (const Case& c : cases) {
    const int status = Play(c);
    EXPECT_EQ(status, c.status) << c.what << ": " << printed;
    EXPECT_NE(printed.find(c.said), std::string::npos) << c.what << ": " << printed;
    // The one-line rule is for refused scripts; a failed expectation is held only to its status
    // and text.
    if (status == 2) {
      EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << c.what << ": " << printed;
    }
  }
}

TEST_F(CommandLine, RefusesBadOptionsWithTheUsageStatus) {
  // Unlike kRun this sets no number of frames, as many of the cases give the length themselves.
  const std::string run = "run build.json --quiet --data-dir data ";
  // Values too large for an integer, such as 1e300, must be refused before they are turned into a
  // frame count. The frame time of 1e-30 comes without a length, so the 10 s in its message is the
  // program's own; that would be 1e31 frames.
  const Case cases[] = {
      {"no subcommand", {}, "", 2, "subcommand"},
      {"an unknown option", {}, run + "--fast", 2, "--fast"},
      {"an unknown subcommand", {}, "frobnicate build.json", 2, "subcommand"},
      {"negative frames", {}, run + "--frames -1", 2, "--frames -1: must be from 0"},
      {"negative seconds", {}, run + "--seconds -5", 2, "--seconds -5: must be a positive"},
      {"an infinite frame time", {}, run + "--frame-time inf", 2, "--frame-time inf: must be"},
      {"a frame time that is 0 as a float", {}, run + "--frame-time 1e-50", 2, "--frame-time"},
      {"seconds too many to play",
       {},
       run + "--seconds 1e12",
       2,
       "--seconds 1000000000000 is more than 1000000000 frames"},
      {"seconds past any integer", {}, run + "--seconds 1e300", 2, "is more than 1000000000"},
      {"a frame time too short to play 10 s",
       {},
       run + "--frame-time 1e-30",
       2,
       "10 s is more than 1000000000 frames"},
      {"frames past any integer", {}, run + "--frames 1e300", 2, "--frames"},
      {"a negative seed", {}, run + "--seed -5", 2, "--seed"},
      {"a seed past 32 bits", {}, run + "--seed 99999999999999999999999", 2, "--seed"},
  };
  // Only the status and a part of the text are checked here, not the number of lines.
  for (const Case& c : cases) {
    EXPECT_EQ(Play(c), c.status) << c.what << ": " << printed;
    EXPECT_NE(printed.find(c.said), std::string::npos) << c.what << ": " << printed;
  }
}

TEST_F(CommandLine, PlaysAFolderHoldingABuildAndTellsItsVersion) {
  // The dot is the fresh folder itself, which holds a build.json; the folder without one is
  // refused in the first test.
  EXPECT_EQ(Play({"a folder", {}, "run . --quiet --data-dir data --frames 2", 0, ""}), 0)
      << printed;
  // This Play wipes the folder again, so out.txt holds nothing but the version.
  EXPECT_EQ(Play({"version", {}, "--version", 0, ""}), 0) << printed;
  std::ifstream out(dir_ / "out.txt");
  std::string version((std::istreambuf_iterator<char>(out)), {});
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins with the program's name.
  EXPECT_EQ(version.rfind("fpmission ", 0), 0u) << version;
}

// Makes the store without a limit first, then plays on it with a file size limit that stands in
// for a full disk. FP_SOURCE_DIR and FPMISSION must both be set, as there is no fallback here.
TEST_F(CommandLine, AFullDiskIsToldOnceAndEndsTheRunWithStatusThree) {
  const std::string source = std::getenv("FP_SOURCE_DIR");
  std::string slides = R"({"scene": "level0", "steps": [)";
  // Thirty frames in a row each set a different volume, from 1/31 to 30/31, so each one brings a
  // changed value to store.
  for (int i = 1; i <= 30; ++i)
    slides += (i > 1 ? ", " : "") + std::string(R"({"frame": )") + std::to_string(i) +
              R"(, "slide": "volumeSlider", "value": )" + std::to_string(i / 31.0) + "}";
  slides += "]}";
  const std::string run = "run '" + source + "/content/build.json' --quiet --data-dir data";
  // One frame is enough to create the store, so the limited run starts from a store that already
  // exists. The same call leaves s.json in the folder for it.
  ASSERT_EQ(Play({"the store made", {{"s.json", slides}}, run + " --frames 1", 0, ""}), 0)
      << printed;
  // Every file may grow to the log's shared memory and a few frames of the log, no more:
  // the volume written in every frame soon finds the disk full.
  const std::string command = "cd '" + dir_.string() +
                              "' && trap '' XFSZ && prlimit --fsize=36864 '" +
                              std::getenv("FPMISSION") + "' " + run + " --script s.json 2>err.txt";
  // The trap makes the program inherit an ignored XFSZ signal. Without it, passing the limit of
  // 36864 bytes (36 KiB) would kill the program instead of making the write fail, and there would
  // be no message to check.
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 3);
  std::ifstream err(dir_ / "err.txt");
  const std::string said((std::istreambuf_iterator<char>(err)), {});
  // Lines that begin with "fpmission: met " are left out because the closing summary repeats the
  // message; counting them would give more than one for a fault told once.
  std::size_t told = 0;  // as it happened; the closing count of faults met is apart
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);)
    if (line.find("trying again every frame") != std::string::npos &&
        line.find("fpmission: met ") != 0)
      ++told;
  // The write can fail in many frames, but the player is told of it a single time.
  EXPECT_EQ(told, 1u) << said;
  EXPECT_NE(said.find("the changes of this run are lost"), std::string::npos) << said;
}

TEST_F(CommandLine, StopsASecondRunOnADataFolderInUse) {
  // This run makes the data folder and has ended before the lock is taken below.
  ASSERT_EQ(Play({"a first run", {}, kRun, 0, ""}), 0) << printed;
  // This test stands for the first run, still playing, on the same folder.
  engine::DataFolderLock first = engine::DataFolderLock::Take(dir_ / "data");
  // The rest means something only while this test really holds the lock, so it stops here
  // otherwise.
  ASSERT_EQ(first.state(), engine::DataFolderLock::State::Held);
  // A second try from the same process is refused too. Its result is dropped at once, and the run
  // below shows that the first lock still holds after that.
  EXPECT_EQ(engine::DataFolderLock::Take(dir_ / "data").state(),
            engine::DataFolderLock::State::InUse);
  // Built by hand because Play would delete the folder together with the lock held in it.
  const std::string command =
      "cd '" + dir_.string() + "' && '" + std::getenv("FPMISSION") + "' " + kRun + " 2>err.txt";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  // The second run is refused with the status of bad input and does not wait for the folder to
  // become free.
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  std::ifstream err(dir_ / "err.txt");
  const std::string said((std::istreambuf_iterator<char>(err)), {});
  EXPECT_NE(said.find("is in use by another run"), std::string::npos) << said;
}

}  // namespace
}  // namespace fp::app

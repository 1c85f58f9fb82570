// A play-through written down as an input script plays back to the same trace, at
// the uneven frame times it had; the script reader takes those frame times.
#include "engine/input_recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/dialogs.h"
#include "engine/engine.h"
#include "engine/script.h"
#include "platform/random.h"

namespace fp::test {
namespace {

using nlohmann::json;

std::filesystem::path Demo() {
  const char* dir = std::getenv("FP_SOURCE_DIR");
  return std::filesystem::path(dir ? dir : ".") / "content" / "build.json";
}

/// What a run shows, without the script's own reports.
std::vector<std::string> Shown(const engine::Engine& e) {
  std::vector<std::string> lines;
  for (const engine::TraceEvent& ev : const_cast<engine::Engine&>(e).trace().events())
    if (ev.kind != engine::TraceKind::Expect && ev.kind != engine::TraceKind::ExpectFailed &&
        ev.kind != engine::TraceKind::ScriptError)
      lines.push_back(engine::Trace::FormatText(ev));
  return lines;
}

/// What a window does besides playing frames: asking before a reset, and the player's
/// answers given between frames, as its dialog gives them.
struct Window {
  bool asksBeforeReset = false;
  std::function<void(engine::Engine&, long frame)> afterFrame;
};

/// Plays `script` for `frames` frames, each `lengthOf(frame)` long; records it when
/// `recording` is given.
template <class Length>
std::vector<std::string> Play(const std::shared_ptr<const engine::Build>& build,
                              engine::Script& script, long frames, Length lengthOf,
                              json* recording = nullptr, const Window& window = {}) {
  GlobalRegistry().ResetCounters();
  Random::Seed(script.seed().value_or(1));
  engine::Engine e(build);
  e.services().askBeforeDeletingAll = window.asksBeforeReset || script.asksBeforeReset();
  e.settings().SetInt("Level", 4);
  std::optional<engine::InputRecording> rec;
  if (recording) rec.emplace(e);
  e.LoadSceneNow(script.scene());
  double clock = 0;
  for (long f = 1; f <= frames; ++f) {
    script.BeforeFrame(e, f, clock);
    if (rec) rec->BeforeFrame(e);
    const float dt = lengthOf(f);
    e.Step(dt);
    clock += dt;
    script.AfterFrame(e, clock);
    if (rec) rec->AfterFrame(dt);
    if (window.afterFrame) window.afterFrame(e, f);
  }
  if (rec) *recording = rec->Script(script.scene(), 1);
  EXPECT_EQ(script.failures(), std::vector<std::string>());
  return Shown(e);
}

TEST(InputRecording, PlaysBackToTheSameTraceAtTheFrameTimesItHad) {
  const auto demo = std::make_shared<const engine::Build>(engine::ReadBuild(Demo()));
  // The first level walked, paused and resumed by a click, at an uneven frame rate.
  engine::Script walk(json::parse(R"({"scene": "mission_ammo", "steps": [
      {"at": 0.5, "move": [0, 1], "for": 8.0},
      {"at": 0.5, "hold": "Use", "for": 8.0},
      {"at": 1.2, "axis": "Mouse X", "value": 0.3, "for": 0.25},
      {"at": 2.4, "press": "Escape"},
      {"at": 3.0, "click": "resumeButton"}]})"),
                      "walk.json");
  const float pattern[] = {0.016f, 0.017f, 0.017f, 0.033f, 0.016f, 0.05f};
  auto uneven = [&](long f) { return pattern[f % 6]; };
  json recorded;
  const std::vector<std::string> played = Play(demo, walk, 420, uneven, &recorded);
  ASSERT_GT(played.size(), 50u);

  engine::Script replay(recorded, "recorded.json");
  EXPECT_EQ(replay.listedFrames(), 420);
  EXPECT_EQ(replay.FrameTimeOf(3), 0.033f);
  EXPECT_EQ(replay.FrameTimeOf(421), replay.frameTime()) << "past the list: the frame time";
  EXPECT_EQ(Play(demo, replay, 420, [&](long f) { return replay.FrameTimeOf(f); }), played);

  // Held input is one step with its length, not a step per frame.
  int holds = 0, clicks = 0;
  for (const json& s : recorded["steps"]) {
    holds += s.contains("hold");
    clicks += s.contains("click");
  }
  EXPECT_EQ(holds, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(recorded["frame_times"].size(), 420u);
}

TEST(InputRecording, TheAnswerToTheResetQuestionPlaysBack) {
  const auto demo = std::make_shared<const engine::Build>(engine::ReadBuild(Demo()));
  const auto sixtieth = [](long) { return 1.0f / 60; };
  // P as the level select's second page starts: the window asks, and the player answers
  // some frames later.
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    engine::Script reset(json::parse(R"({"scene": "MenuLevel", "steps": [
        {"frame": 10, "click": "nextPageButton"},
        {"frame": 11, "press": "P"}]})"),
                         "reset.json");
    Window window{true, [yes](engine::Engine& e, long frame) {
                    if (frame == 30) engine::AnswerDeleteAll(e, yes);
                  }};
    json recorded;
    const std::vector<std::string> played = Play(demo, reset, 40, sixtieth, &recorded, window);
    const auto has = [&](const char* text) {
      return std::any_of(played.begin(), played.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    ASSERT_TRUE(has("settings-reset-asked"));
    EXPECT_EQ(has("settings-deleted"), yes);
    EXPECT_EQ(has("settings-reset-refused"), !yes);
    EXPECT_EQ(recorded.value("ask_before_reset", false), true);

    engine::Script replay(recorded, "recorded.json");
    EXPECT_EQ(Play(demo, replay, 40, sixtieth), played);
  }
}

TEST(InputRecording, AnAnswerWithNoQuestionUpIsAFailedStep) {
  const auto demo = std::make_shared<const engine::Build>(engine::ReadBuild(Demo()));
  engine::Script answer(json::parse(R"({"scene": "MenuLevel", "steps": [
      {"frame": 2, "answer_reset": true}]})"),
                        "answer.json");
  engine::Engine e(demo);
  e.LoadSceneNow(answer.scene());
  answer.BeforeFrame(e, 2, 1.0 / 60);
  ASSERT_EQ(answer.failures().size(), 1u);
  EXPECT_NE(answer.failures()[0].find("no reset question is up"), std::string::npos)
      << answer.failures()[0];
}

TEST(InputRecording, TheScriptReaderRefusesFrameTimesOfTheWrongShape) {
  for (const char* bad :
       {R"([0])", R"([-0.1])", R"([[0.02, 0]])", R"([[0.02]])", R"(["0.02"])", R"(0.02)"}) {
    SCOPED_TRACE(bad);
    const json script = {{"frame_times", json::parse(bad)}};
    try {
      engine::Script s(script, "s.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::LoadError& e) {
      EXPECT_NE(e.message.find("s.json: \"frame_times\""), std::string::npos) << e.message;
    }
  }
  engine::Script runs(json{{"frame_time", 0.02}, {"frame_times", json::parse("[[0.01, 2], 0.03]")}},
                      "s.json");
  EXPECT_EQ(runs.FrameTimeOf(1), 0.01f);
  EXPECT_EQ(runs.FrameTimeOf(2), 0.01f);
  EXPECT_EQ(runs.FrameTimeOf(3), 0.03f);
  EXPECT_EQ(runs.FrameTimeOf(4), 0.02f);
  EXPECT_EQ(runs.FrameTimeOf(1), 0.01f) << "asked again from the start";
}

}  // namespace
}  // namespace fp::test

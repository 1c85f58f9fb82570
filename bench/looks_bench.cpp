// Per-frame costs of what the level data gains for looks: finding the button under the
// pointer among N buttons (against the same frame with no pointer on the screen), and
// sampling clip tracks on N animators.
#include <benchmark/benchmark.h>

#include "engine/builtins.h"
#include "engine/engine.h"
#include "platform/platform.h"

namespace {

using nlohmann::json;

fp::Registry& Builtins() {
  static fp::Registry r = [] {
    fp::Registry reg;
    fp::engine::RegisterBuiltins(reg);
    return reg;
  }();
  return r;
}

/// N buttons in a grid on a stretched panel, each with a label and a rectangle.
json ButtonGrid(int n) {
  json buttons = json::array();
  for (int i = 0; i < n; ++i)
    buttons.push_back({{"id", "b" + std::to_string(i)},
                       {"components", json::array({{{"type", "ScreenRect"},
                                                    {"anchor", "TopLeft"},
                                                    {"offset", {(i % 40) * 32, (i / 40) * 24}},
                                                    {"size", {30, 22}}},
                                                   {{"type", "TextLabel"}, {"text", "go"}},
                                                   {{"type", "Button"}}})}});
  return {
      {"name", "grid"},
      {"objects",
       json::array({{{"id", "panel"},
                     {"components", json::array({{{"type", "ScreenRect"}, {"anchor", "Stretch"}}})},
                     {"children", buttons}}})}};
}

void FrameOverButtons(benchmark::State& state, bool pointer) {
  fp::engine::Engine engine(fp::engine::MakeBuild({ButtonGrid(static_cast<int>(state.range(0)))}),
                            Builtins());
  engine.LoadSceneNow(0);
  if (pointer) engine.input().pointer = fp::Vec2(5, 5);
  engine.Step(1.0f / 60);
  float x = 5;
  for (auto _ : state) {
    // Moving along the top row: a new button comes under the pointer now and then.
    if (pointer) engine.input().pointer = fp::Vec2(x = x > 1200 ? 5 : x + 3, 5);
    engine.Step(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_FrameWithPointerOverButtons(benchmark::State& s) { FrameOverButtons(s, true); }
void BM_FrameWithoutPointerOverButtons(benchmark::State& s) { FrameOverButtons(s, false); }
BENCHMARK(BM_FrameWithPointerOverButtons)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_FrameWithoutPointerOverButtons)->Arg(10)->Arg(100)->Arg(1000);

/// N looping clips, each moving, turning and fading a child.
void BM_FrameSamplingTracks(benchmark::State& state) {
  json objects = json::array();
  for (int i = 0; i < state.range(0); ++i)
    objects.push_back(
        {{"id", "a" + std::to_string(i)},
         {"components",
          json::array(
              {{{"type", "Animator"},
                {"clips",
                 json::array(
                     {{{"name", "Idle"},
                       {"autoPlay", true},
                       {"loop", true},
                       {"length", 2.0},
                       {"tracks",
                        json::array({
                            {{"path", "part"},
                             {"property", "position"},
                             {"keys", {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 0, 0}}}},
                            {{"path", "part"},
                             {"property", "rotation"},
                             {"keys", {{0, 0, 0, 0}, {2, 0, 90, 0}}}},
                            {{"path", "part"}, {"property", "alpha"}, {"keys", {{0, 1}, {2, 0}}}},
                        })}}})}}})},
         {"children",
          json::array({{{"id", "part"}, {"components", json::array({{{"type", "Image"}}})}}})}});
  // Object ids are unique in a file: each animator moves its own part.
  for (int i = 0; i < state.range(0); ++i) {
    const std::string part = "p" + std::to_string(i);
    objects[i]["children"][0]["id"] = part;
    for (json& t : objects[i]["components"][0]["clips"][0]["tracks"]) t["path"] = part;
  }
  fp::engine::Engine engine(fp::engine::MakeBuild({json{{"name", "tracks"}, {"objects", objects}}}),
                            Builtins());
  try {
    engine.LoadSceneNow(0);
  } catch (const fp::engine::LoadError& e) {
    state.SkipWithError(e.message.c_str());
    return;
  }
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameSamplingTracks)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

// A window session forgets the trace's events it has told, frame by frame, as the
// headless runner does: a long play keeps its memory flat.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/trace.h"
#include "window/session.h"

namespace fp::window {
namespace {

namespace fs = std::filesystem;

/// Says something every frame and notes the most events the trace kept between frames.
class Chatty : public FrameSink {
 public:
  void BeforeFrame(engine::Engine& engine) override {
    // The first frame still holds what loading the scene told.
    if (++frames > 1) most = std::max(most, engine.trace().events().size());
    engine.trace().Emit(engine::TraceKind::Log, "", "a frame went by");
  }
  std::size_t most = 0;
  long frames = 0;
};

TEST(SessionTrace, EventsStayFlatOverManyFrames) {
  const fs::path dir = fs::temp_directory_path() / ("fp-trace-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "build.json") << R"({"scenes": ["scene.json"]})";
  std::ofstream(dir / "scene.json") << R"({"name": "a", "objects": [{"id": "x"}]})";
  SessionOptions o;
  o.build = (dir / "build.json").string();
  o.dataDir = (dir / "data").string();
  o.shotAt = 2.0;  // 120 frames offscreen at the picture's fixed frame time
  o.shotOut = (dir / "shot.png").string();
  Chatty chatty;
  EXPECT_EQ(RunSession(o, {&chatty}), 0);
  EXPECT_EQ(chatty.frames, 120);
  EXPECT_LE(chatty.most, 2u) << "the events of earlier frames were kept";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fp::window

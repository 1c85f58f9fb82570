// F5 reads the current scene's file again: an edit shows at once, and a file that does
// not load leaves the level playing as it was, with a message naming the file.
#include "window/scene_reload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "window/sdl_input.h"
#include "window/session.h"

namespace fp::test {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

const char* kManifest = R"({"scenes": ["scenes/room.json"]})";
const char* kRoom = R"({"name": "room", "objects": [
    {"id": "crate", "position": [1, 0, 0], "components": [{"type": "BoxCollider"}]}]})";

class SceneReload : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("fp-reload-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    Write(manifest(), kManifest);
    Write(room(), kRoom);
    Write(dir_ / "scenes" / "hall.json", R"({"name": "hall", "objects": []})");
    engine_ = std::make_unique<engine::Engine>(
        std::make_shared<const engine::Build>(engine::ReadBuild(manifest().string())));
    engine_->LoadSceneNow("room");
    engine_->Step(1.0f / 60);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path manifest() const { return dir_ / "build.json"; }
  fs::path room() const { return dir_ / "scenes" / "room.json"; }
  const engine::ObjectData* Find(const std::string& id) {
    auto& names = engine_->sceneIndex().byName;
    auto it = names.find(id);
    return it == names.end() ? nullptr : engine_->world().Get(it->second);
  }

  fs::path dir_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SceneReload, AnEditedSceneStartsOverFromItsFile) {
  Write(room(), R"({"name": "room", "objects": [
      {"id": "crate", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}]},
      {"id": "lamp", "position": [0, 2, 0]}]})");
  const window::ReloadOutcome out = window::ReloadScene(*engine_, manifest().string());
  EXPECT_TRUE(out.reloaded) << out.message;
  EXPECT_EQ(out.message, "reloaded room from its file");
  ASSERT_NE(Find("crate"), nullptr);
  EXPECT_EQ(Find("crate")->localPosition.x, 3.0f);
  EXPECT_NE(Find("lamp"), nullptr);
  engine_->Step(1.0f / 60);
}

TEST_F(SceneReload, AFileThatDoesNotLoadLeavesTheSceneAsItWas) {
  struct Case {
    const char* what;
    const char* manifest;
    const char* room;
    const char* says;
  } cases[] = {
      {"not JSON", kManifest, R"({"name": "room", "objects": [)", "room.json"},
      {"a bad field", kManifest,
       R"({"name": "room", "objects": [{"id": "crate",
           "components": [{"type": "BoxCollider", "size": "large"}]}]})",
       "size"},
      {"the scene gone from the build", R"({"scenes": ["scenes/hall.json"]})", kRoom,
       "no longer has a scene named 'room'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(manifest(), c.manifest);
    Write(room(), c.room);
    const window::ReloadOutcome out = window::ReloadScene(*engine_, manifest().string());
    EXPECT_FALSE(out.reloaded);
    EXPECT_NE(out.message.find("not reloaded: "), std::string::npos) << out.message;
    EXPECT_NE(out.message.find(c.says), std::string::npos) << out.message;
    ASSERT_NE(Find("crate"), nullptr);
    EXPECT_EQ(Find("crate")->localPosition.x, 1.0f) << "the scene plays on as it was";
    engine_->Step(1.0f / 60);
  }
}

/// The designer at the window: edits the scene file on disk while it plays and presses
/// F5 as SDL reports it (key down, key up a frame later), and notes where the crate
/// stood after each frame.
class Designer : public window::FrameSink {
 public:
  struct Edit {
    long afterFrame;
    std::string room;  ///< the file's new text
  };
  Designer(fs::path room, std::vector<Edit> edits) : room_(std::move(room)), edits_(edits) {}

  void AfterFrame(engine::Engine& engine, float) override {
    ++frames;
    auto& names = engine.sceneIndex().byName;
    const auto crate = names.find("crate");
    crateX.push_back(crate == names.end() ? NAN
                                          : engine.world().Get(crate->second)->localPosition.x);
    lamp.push_back(names.count("lamp") > 0);
    for (const Edit& e : edits_) {
      if (e.afterFrame == frames) {
        Write(room_, e.room);
        Key(SDL_KEYDOWN);
      }
      if (e.afterFrame + 1 == frames) Key(SDL_KEYUP);
    }
  }

  long frames = 0;
  std::vector<float> crateX;
  std::vector<bool> lamp;

 private:
  static void Key(Uint32 type) {
    SDL_Event key{};
    key.type = type;
    key.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    key.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    key.key.keysym.scancode = SDL_SCANCODE_F5;
    key.key.keysym.sym = SDLK_F5;
    ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
  }
  fs::path room_;
  std::vector<Edit> edits_;
};

// The whole road in a running window: the player session polls F5 with the frame's
// other events and plays on in the edited scene; a later edit that does not load is
// refused and the edited scene plays on.
TEST_F(SceneReload, F5InARunningWindowPlaysTheEditedScene) {
  window::SessionOptions o;
  o.build = manifest().string();
  o.dataDir = (dir_ / "data").string();
  o.freshData = true;
  o.window.offscreen = true;
  o.window.width = 320;
  o.window.height = 180;
  o.frameTime = 1.0f / 60;
  o.frames = 9;
  o.fps = 1000;
  Designer designer(room(), {{3, R"({"name": "room", "objects": [
      {"id": "crate", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}]},
      {"id": "lamp", "position": [0, 2, 0]}]})"},
                             {6, R"({"name": "room", "objects": [)"}});
  ::testing::internal::CaptureStderr();
  const int status = window::RunSession(o, {&designer});
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0) << said;
  ASSERT_EQ(designer.frames, 9) << "the session stopped early: " << said;
  // Frames 1-3 play the file as it was; F5 lands before frame 4 plays.
  for (long f = 0; f < 9; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    EXPECT_EQ(designer.crateX[f], f < 3 ? 1.0f : 3.0f);
    EXPECT_EQ(designer.lamp[f], f >= 3);
  }
  EXPECT_NE(said.find("fpmission: reloaded room from its file"), std::string::npos) << said;
  EXPECT_NE(said.find("fpmission: not reloaded: "), std::string::npos) << said;
  EXPECT_NE(said.find("room.json"), std::string::npos) << said;
}

TEST(SceneReloadKey, F5IsTheReloadKey) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_F5;
  window::DeviceState device;
  window::FeedEvent(key, device, 1, [](float, float) { return false; });
  EXPECT_EQ(device.pressed.count(window::DeviceKey::Reload), 1u);
}

}  // namespace
}  // namespace fp::test

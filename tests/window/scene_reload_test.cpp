// F5 reads the current scene's file again: an edit shows at once, and a file that does
// not load leaves the level playing as it was, with a message naming the file.
#include "window/scene_reload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "window/sdl_input.h"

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

/*
 * Replaces the current scene with a freshly read copy, but only once a temporary engine has
 * checked that copy.
 */
#include "window/scene_reload.h"

#include <memory>
#include <utility>

namespace fp::window {

using engine::Engine;

ReloadOutcome ReloadScene(Engine& engine, const std::string& manifest) {
  const std::string name = engine.activeSceneName();
  try {
    engine::Build fresh = engine::ReadBuild(manifest);
    const int index = fresh.IndexOf(name);
    if (index < 0)
      throw engine::LoadError{manifest + ": no longer has a scene named '" + name + "'"};
    // Built unplayed first, in the build as it plays: a bad value stops here.
    engine::Build edited = engine.build();
    // The indices may differ: the scene is found by name in the fresh manifest but keeps its slot
    // in the running build.
    edited.scenes[engine.activeSceneIndex()] = fresh.scenes[index];
    Engine(std::make_shared<const engine::Build>(std::move(edited)))
        .CheckScene(engine.activeSceneIndex());
    engine.MakeCurrent();
    engine.ReplaceSceneFile(std::move(fresh.scenes[index]));
    engine.LoadSceneNow(name);
    return {true, "reloaded " + name + " from its file"};
  } catch (const engine::LoadError& e) {
    // The error may come after the temporary engine was built, so the running one is made current
    // here too.
    engine.MakeCurrent();
    return {false, "not reloaded: " + e.message};
  }
}

}  // namespace fp::window

#pragma once
// Small scenes for the menu tests: a title scene and a level with the pause menu,
// the fade controller and a player, laid out the way the demo content does it.
#include <nlohmann/json.hpp>

#include "tests/support/harness.h"

namespace fp::test {

/// "level0": title menu, cursor release, consent prompt and the volume slider.
/// `sliderValue` is the slider's authored value before the stored volume is shown.
inline nlohmann::json TitleScene(float sliderValue = 1.0f) {
  using nlohmann::json;
  return Scene("level0",
               {Obj("title", json::array({{{"type", "MainMenuVantor"}},
                                          {{"type", "mouseUnlock"}},
                                          {{"type", "PolicyMenu"}}})),
                Obj("volumeSlider",
                    json::array({{{"type", "Slider"},
                                  {"value", sliderValue},
                                  {"onValueChanged", json::array({{{"target", "volume"},
                                                                   {"component", "SetVolume"},
                                                                   {"op", "SetLevel"}}})}}})),
                Obj("volume", json::array({{{"type", "SetVolume"}, {"slider", "volumeSlider"}}}))});
}

/// A level: pause menu, level sound, fade object with its controller, restart panel
/// and a player that fades the level in on its start.
inline nlohmann::json LevelScene(const std::string& name = "level1") {
  using nlohmann::json;
  return Scene(name, {Obj("pause", json::array({{{"type", "PauseMenu"},
                                                 {"pauseMenu", "pausePanel"},
                                                 {"LevelSound", "levelSound"}}})),
                      Obj("pausePanel", json::array(), {{"active", false}}),
                      Obj("levelSound", json::array({{{"type", "AudioSource"}}})),
                      Obj("fader", json::array({{{"type", "Image"}},
                                                {{"type", "LevelLoadFade"},
                                                 {"restartMenu", "restartPanel"},
                                                 {"levelMusic", "levelSound"}}})),
                      Obj("restartPanel", json::array(), {{"active", false}}),
                      Obj("player", json::array({{{"type", "Player"}, {"fadeObject", "fader"}}}))});
}

/// What the platform does when the player closes the consent dialog.
inline void CloseConsentDialog(Stage& s) {
  auto& services = s.engine().services();
  ASSERT_TRUE(services.dialogOpen);
  services.dialogOpen = false;
  auto closed = std::move(services.dialogClosed);
  services.dialogClosed = nullptr;
  if (closed) closed();
}

}  // namespace fp::test

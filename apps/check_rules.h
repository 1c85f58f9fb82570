#pragma once
// What `fpmission check` knows beyond each class's own needs. What a class needs of
// its level data (references, components, scene names, the tag it counts) is in its
// description (`LevelNeeds`, written in its Describe block); the rules here are
// about a level as a whole and find the classes they concern through the registry.
#include <string>

#include "platform/describe.h"

namespace fp::app::check {

/// Exits (`LevelExit()` in their description): their `animator` must have a clip
/// started by the fade trigger, and that clip an event calling the end operation on
/// the exit's own object.
inline constexpr const char* kExitAnimatorField = "animator";
inline constexpr const char* kFadeTrigger = "FadeOut";
inline constexpr const char* kFadeEndOp = "OnFadeComplete";

/// Whether `cls` satisfies a component need: the class itself or its kind.
inline bool IsA(const ClassInfo& cls, const std::string& component) {
  return cls.name == component || cls.needs.kind == component;
}

}  // namespace fp::app::check

#pragma once
// `fpmission check`: reads every scene of a build without playing it and reports the
// faults of level data that play would run into (empty references, calls to
// operations nobody has, scene names outside the build, props without their
// behaviour, exits that never load the next level, missions with nothing to count),
// so a level designer finds them before a player does. What each class needs is in its description
// (LevelNeeds); the rules about a level as a whole are in check_rules.h and check_command.cpp.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/build.h"
#include "platform/describe.h"

namespace fp::app {

struct CheckOptions {
  std::string build;
};

/// One fault: where it is and what is wrong, with what stops working in play.
struct CheckFault {
  std::string file;    ///< the scene file, as the build names it
  std::string object;  ///< id of the object that holds the faulty data
  std::string text;
  std::string Line() const { return file + ": object '" + object + "': " + text; }
};

/// Every fault of every scene of `build`, scenes in build order, objects in file order.
/// Throws engine::LoadError when a scene cannot be read far enough to check it.
std::vector<CheckFault> CheckBuild(const std::shared_ptr<const engine::Build>& build,
                                   const Registry& registry);

/// The command: prints one line per fault; returns 1 when there are faults, 0 with a
/// one-line "clean" summary when there are none, and 2 when a file is bad.
int Check(const CheckOptions& options, std::ostream& out = std::cout,
          std::ostream& err = std::cerr);

}  // namespace fp::app

#pragma once
// Scene loading. A request replaces all scene objects after the current frame;
// steps an operation performs after requesting the load still run.
#include <string>
#include <string_view>

namespace fp::Scenes {

/// Requests the scene of that name; a name not in the build is reported and ignored.
void Load(std::string_view name);
/// Requests the scene at that build index.
void Load(int buildIndex);
/// Build index of the scene being played.
int ActiveIndex();
const std::string& ActiveName();

}  // namespace fp::Scenes

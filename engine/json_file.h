#pragma once
// Reading the JSON files of a build (manifest, scenes, templates, input scripts) so
// that whatever is wrong in one is told by file and line, and nothing a file holds is
// silently dropped: a key given twice in one object, a number too large for a double
// and nesting past kMaxJsonDepth are refused like a syntax error.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace fp::engine {

/// Arrays and objects may nest this deep in any file of a build. Deeper input is
/// refused before anything is built from it, so no reader has to recurse further.
constexpr int kMaxJsonDepth = 256;

/// Parses `text`, read from `file`; throws LoadError "FILE: line N: ...".
nlohmann::json ParseJsonText(std::string_view text, const std::string& file);
/// Reads and parses a file; throws LoadError naming it when it cannot be read.
nlohmann::json ReadJsonFile(const std::filesystem::path& path);

}  // namespace fp::engine

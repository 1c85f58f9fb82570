#pragma once
// The JSON examples of the docs, for tests that hold the docs to what the program does.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fp::app::test {

/// The text of docs/<name>; empty when it is missing.
inline std::string DocText(const std::string& name) {
  const char* root = std::getenv("FP_SOURCE_DIR");  // ctest sets it
  if (!root) return "";
  std::ifstream in(std::filesystem::path(root) / "docs" / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Every ```json block of a markdown text that is a whole JSON document; fragments
/// that only show a piece of a scene are skipped.
inline std::vector<nlohmann::json> JsonBlocks(const std::string& text) {
  std::vector<nlohmann::json> blocks;
  const std::string open = "```json\n", close = "\n```";
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    std::size_t end = text.find(close, at);
    if (end == std::string::npos) break;
    nlohmann::json block = nlohmann::json::parse(text.substr(at, end - at), nullptr, false);
    if (!block.is_discarded()) blocks.push_back(std::move(block));
    at = end;
  }
  return blocks;
}

/// Whether a block is a whole scene file.
inline bool IsScene(const nlohmann::json& block) {
  return block.is_object() && block.contains("objects");
}

}  // namespace fp::app::test

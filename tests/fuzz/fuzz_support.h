#pragma once
// What the fuzzing harnesses share: the game's classes registered once, a scratch
// folder per process, and files written into it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "apps/game_registry.h"
#include "apps/kit_steps.h"
#include "platform/describe.h"

namespace fp::fuzz {

inline void RegisterOnce() {
  static const bool done = [] {
    app::RegisterGame(GlobalRegistry());
    app::RegisterKitSteps();
    return true;
  }();
  (void)done;
}

/// A folder of this process, emptied for every input.
inline std::filesystem::path FreshFolder(const char* what) {
  namespace fs = std::filesystem;
  static const fs::path root = fs::temp_directory_path() /
                               ("fp-fuzz-" + std::string(what) + "-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root, ec);
  return root;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fp::fuzz

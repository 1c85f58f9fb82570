// Fuzzes the stored-settings file: whatever bytes lie in settings.db, opening it never
// crashes, never writes over bytes it cannot read, and leaves a store that works.
#include <cstdlib>

#include "engine/settings_store.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace fp;
  const auto dir = fuzz::FreshFolder("settings");
  const auto file = dir / "settings.db";
  const std::string bytes(fuzz::AsText(data, size));
  fuzz::WriteFile(file, bytes);
  std::string warning;
  auto store = engine::SettingsStore::Open(file, &warning);
  // A file that was not read is kept somewhere, byte for byte.
  if (!warning.empty() && warning.find("moved it to") != std::string::npos) {
    std::ifstream kept(dir / "settings.db.unreadable-1", std::ios::binary);
    const std::string aside((std::istreambuf_iterator<char>(kept)), {});
    if (aside != bytes) std::abort();
  }
  for (const auto& [key, value] : store->values()) (void)store->HasKey(key);
  store->SetInt("Level", 3);
  store->SetFloat("MusicVolume", 0.5f);
  store->Commit();
  if (store->GetInt("Level") != 3) std::abort();
  return 0;
}

#include "progression/progress_track.h"

#include <algorithm>

#include "platform/settings.h"

namespace fp::progression {

void LoadTrack(std::string_view key, int& mirror) {
  if (Settings::HasKey(key)) mirror = Settings::GetInt(key, mirror);
}

void RaiseTrack(std::string_view key, int& mirror, int level) {
  // A track never goes down: a mirror can be older than the stored value when a
  // writer of another class raised the track after this class's objects woke.
  int highest = mirror;
  if (Settings::HasKey(key)) highest = std::max(highest, Settings::GetInt(key, mirror));
  if (level < highest) return;
  mirror = level;
  Settings::SetInt(key, mirror);
}

}  // namespace fp::progression

#pragma once
// The three progress tracks: for each series of levels, the highest level number the
// player has released, kept in the stored settings under a fixed key.
//
// Every class that works with a track keeps its own class-wide mirror of it (distinct
// per class even where the names are equal). A class loads its mirror when one of its
// objects wakes and raises the track through it; the level-select buttons read the
// mirror of their track's ButtonSettings class and never the stored value.
#include <string_view>

namespace fp::progression {

// Stored-settings keys of the tracks.
inline constexpr std::string_view kTrack1Key = "Level";
inline constexpr std::string_view kTrack2Key = "LevelNew";
inline constexpr std::string_view kTrack3Key = "LevelNew2";

// The first level number of each track: every mirror starts here, so that level is
// open on a fresh installation.
inline constexpr int kTrack1First = 1;
inline constexpr int kTrack2First = 16;
inline constexpr int kTrack3First = 21;

/// On wake: the mirror takes the stored value if the track has one, else keeps its own.
void LoadTrack(std::string_view key, int& mirror);

/// Releases the track up to `level`: if `level` is at least the mirror and at least
/// the stored value, both become `level` (an equal number is written again, which
/// costs nothing when unchanged). The stored value is looked at as well so that a
/// mirror loaded before another class raised the track can never lower it.
void RaiseTrack(std::string_view key, int& mirror, int level);

/// Whether a level-select button of level `level` opens, judged by `mirror`.
inline bool IsReleased(int mirror, int level) { return mirror >= level; }

}  // namespace fp::progression

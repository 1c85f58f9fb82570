// Compiled as if it were a file of a game folder: it sees the platform and the
// kit. With FP_PROBE_FAULT=1 it also reaches for a runtime header, which the
// build must refuse.
#include "kit/player.h"
#include "platform/platform.h"
#if FP_PROBE_FAULT == 1
#include "engine/world.h"
#endif

namespace probe {
bool SeesThePlatform(fp::SceneObject o) { return o.ActiveSelf(); }
}  // namespace probe

#pragma once
// SDL events into the device state the input mapping reads.
#include <SDL.h>

#include <functional>

#include "window/input_mapping.h"

namespace fp::window {

/// Feeds one event into `device`. `onInterface(x, y)` says whether a press at picture
/// pixel (x, y) lands on the interface; `pixelScale` turns window units into pixels.
void FeedEvent(const SDL_Event& event, DeviceState& device, float pixelScale,
               const std::function<bool(float, float)>& onInterface);

}  // namespace fp::window

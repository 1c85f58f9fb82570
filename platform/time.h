#pragma once
// Frame timing. Time comes in from the frame loop; behaviours never read a clock.
namespace fp::Time {

/// Length of the current frame in scaled seconds; inside a physics-step or trigger
/// hook, the length of the physics step. 0 while the time scale is 0.
float Delta();
/// Length of the current frame in real seconds, whatever the time scale.
float UnscaledDelta();
/// The game clock: scaled seconds since the run began.
float Now();
/// Scaled seconds since the current scene finished loading.
float SinceSceneLoad();
/// The global time scale (0 freezes physics, second-waits and the game clock).
float Scale();
void SetScale(float scale);
/// The physics step length in scaled seconds (a build setting, 0.02 by default).
float FixedStep();
/// Frames played since the run began.
long FrameCount();

}  // namespace fp::Time

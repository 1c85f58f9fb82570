#pragma once
// Screen glitches on a camera: every frame the effect sets its shader's inputs from
// timers and random draws, then passes the picture through its material. Timers count
// frame time times `intensity`, so `intensity` sets both how often events come and how
// strong they are; at 0 nothing fires. Undisturbed values: "displace" 0, "flip_up" 0,
// "flip_down" 1.
//
// GlitchEffect runs a flicker timer and two flip timers; GlitchEffect_Cam is the reduced
// member with the flicker alone, which never touches "flip_up" or "flip_down".
#include "platform/platform.h"

namespace fp::camera_fx {

class GlitchEffect : public PostProcessEffect {
 public:
  static constexpr const char* kTypeName = "GlitchEffect";
  static void Describe(Describer<GlitchEffect>& d);

  Texture displacementMap;  ///< handed to the shader as "_DispTex"

 private:
  float glitchup = 0;            ///< frame time x intensity since the last flip-up event
  float glitchdown = 0;          ///< the same, toward the next flip-down event
  float flicker = 0;             ///< the same, toward the next flicker event
  float glitchupTime = 0.05f;    ///< due time of the next flip-up event
  float glitchdownTime = 0.05f;  ///< due time of the next flip-down event
  float flickerTime = 0.5f;      ///< due time of the next flicker event

 public:
  float intensity = 0;  ///< strength and rate of the whole effect

  void OnPostProcess(const RenderImage& src, RenderImage& dst) override;
};

class GlitchEffect_Cam : public PostProcessEffect {
 public:
  static constexpr const char* kTypeName = "GlitchEffect_Cam";
  static void Describe(Describer<GlitchEffect_Cam>& d);

  Texture displacementMap;  ///< handed to the shader as "_DispTex"

 private:
  float flicker = 0;         ///< frame time x intensity since the last flicker event
  float flickerTime = 0.5f;  ///< due time of the next flicker event

 public:
  float intensity = 0;  ///< strength and rate of the whole effect

  void OnPostProcess(const RenderImage& src, RenderImage& dst) override;
};

}  // namespace fp::camera_fx

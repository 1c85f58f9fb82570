#include "camera_fx/glitch_effect.h"

namespace fp::camera_fx {

namespace {

// The steps both effects share, each drawing from the shared generator only on the
// branches it takes, so a seeded run replays the same glitches.

void WriteSteadyInputs(Material& m, float intensity, const Texture& displacementMap) {
  m.SetFloat("_Intensity", intensity);
  m.SetTexture("_DispTex", displacementMap);
}

/// A flicker event blurs by a random radius and picks when the next one comes (0..1).
void Flicker(Material& m, float& timer, float& dueTime, float intensity) {
  if (timer <= dueTime) return;  // an event comes once the timer exceeds its due time
  m.SetFloat("filterRadius", Random::Range(-3.0f, 3.0f) * intensity);
  timer = 0;
  dueTime = Random::Value();
}

/// A flip event moves the picture with chance intensity x 0.1, else puts it back;
/// the next one comes after 0..0.1. `direction` is +1 for "flip_up" (undisturbed 0),
/// -1 for "flip_down" (undisturbed 1).
void Flip(Material& m, const char* property, float undisturbed, float direction, float& timer,
          float& dueTime, float intensity) {
  if (timer <= dueTime) return;  // an event comes once the timer exceeds its due time
  if (Random::Value() < intensity * 0.1f)
    m.SetFloat(property, undisturbed + direction * (Random::Value() * intensity));
  else
    m.SetFloat(property, undisturbed);
  timer = 0;
  dueTime = Random::Value() / 10.0f;
}

/// Drawn every frame, paused or not: with chance intensity x 0.05 the picture is
/// displaced and rescaled; otherwise the displacement goes and the scale stays.
void Displace(Material& m, float intensity) {
  if (static_cast<double>(Random::Value()) < static_cast<double>(intensity) * 0.05) {
    m.SetFloat("displace", Random::Value() * intensity);
    m.SetFloat("scale", 1.0f - Random::Value() * intensity);
  } else {
    m.SetFloat("displace", 0.0f);
  }
}

}  // namespace

void GlitchEffect::Describe(Describer<GlitchEffect>& d) {
  d.Inherit<PostProcessEffect>()
      .Field("displacementMap", &GlitchEffect::displacementMap)
      .PrivateField("glitchup", &GlitchEffect::glitchup)
      .PrivateField("glitchdown", &GlitchEffect::glitchdown)
      .PrivateField("flicker", &GlitchEffect::flicker)
      .PrivateField("glitchupTime", &GlitchEffect::glitchupTime)
      .PrivateField("glitchdownTime", &GlitchEffect::glitchdownTime)
      .PrivateField("flickerTime", &GlitchEffect::flickerTime)
      .Field("intensity", &GlitchEffect::intensity);
}

void GlitchEffect::OnPostProcess(const RenderImage& src, RenderImage& dst) {
  Material& m = material();
  WriteSteadyInputs(m, intensity, displacementMap);
  const float advance = Time::Delta() * intensity;
  glitchup += advance;
  glitchdown += advance;
  flicker += advance;
  Flicker(m, flicker, flickerTime, intensity);
  Flip(m, "flip_up", 0.0f, 1.0f, glitchup, glitchupTime, intensity);
  Flip(m, "flip_down", 1.0f, -1.0f, glitchdown, glitchdownTime, intensity);
  Displace(m, intensity);
  Graphics::Blit(src, dst, m);
}

void GlitchEffect_Cam::Describe(Describer<GlitchEffect_Cam>& d) {
  d.Inherit<PostProcessEffect>()
      .Field("displacementMap", &GlitchEffect_Cam::displacementMap)
      .PrivateField("flicker", &GlitchEffect_Cam::flicker)
      .PrivateField("flickerTime", &GlitchEffect_Cam::flickerTime)
      .Field("intensity", &GlitchEffect_Cam::intensity);
}

void GlitchEffect_Cam::OnPostProcess(const RenderImage& src, RenderImage& dst) {
  Material& m = material();
  WriteSteadyInputs(m, intensity, displacementMap);
  flicker += Time::Delta() * intensity;
  Flicker(m, flicker, flickerTime, intensity);
  Displace(m, intensity);
  Graphics::Blit(src, dst, m);
}

}  // namespace fp::camera_fx

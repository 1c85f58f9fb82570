#pragma once
#include <string>
// Shader bodies of the renderer, in the GLES 3.0 / WebGL 2 subset; gl.h adds the header.
namespace fp::render::shaders {

inline constexpr int kMaxDirectional = 4;
inline constexpr int kMaxPoint = 8;

/// Lit primitives. Per vertex: position, normal; per instance: world matrix, colour,
/// emission. Built once per count of lights and kind of surface (LitVertex,
/// LitFragment). On a flat face ambient and directional light are the same at every
/// point, so they are worked out per vertex: a software rasteriser pays for every
/// operation of the fragment stage on every pixel. Curved shapes (CURVED) get them per
/// pixel, or their facets would show. Point lights, which fall off across a wall, are
/// always lit per pixel; on a flat face what a light gives is its colour times the
/// surface's colour times its height over the face's plane (the same all across the
/// face) times a fall-off, so all but the fall-off is worked out per vertex.
inline constexpr const char* kLitVertexBody = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_world0;
layout(location = 3) in vec4 a_world1;
layout(location = 4) in vec4 a_world2;
layout(location = 5) in vec4 a_world3;
layout(location = 6) in vec4 a_color;
layout(location = 7) in vec4 a_emission;
uniform mat4 u_viewProjection;
uniform vec3 u_ambient;
uniform vec3 u_directionalDir[4];    // where the light shines
uniform vec3 u_directionalColor[4];  // colour times intensity
// The colour under the light worked out per vertex, emission added: the same at every
// corner of a face (its normal is), or of a curved shape (ambient light only), so one
// value a primitive; flat costs a rasteriser no interpolation.
flat out vec3 v_lit;
#if POINT_LIGHTS > 0
out vec3 v_world;
uniform vec3 u_pointPosition[8];
uniform vec3 u_pointColor[8];
#endif
#if CURVED
out vec3 v_normal;
flat out vec3 v_color;  // one value a primitive: flat costs a rasteriser no interpolation
#elif POINT_LIGHTS > 0
flat out vec3 v_pointTint[POINT_LIGHTS];  // colour of each light on this face, times its height
#endif
flat out float v_alpha;
void main() {
  mat4 world = mat4(a_world0, a_world1, a_world2, a_world3);
  vec4 p = world * vec4(a_position, 1.0);
  vec3 n = normalize(transpose(inverse(mat3(world))) * a_normal);
  vec3 light = u_ambient;
#if !CURVED
  for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i) {
    // Both faces are lit alike: a plane or an open box is seen from either side.
    light += u_directionalColor[i] * abs(dot(n, -u_directionalDir[i]));
  }
#endif
  v_lit = a_color.rgb * light + a_emission.rgb;
#if POINT_LIGHTS > 0
  v_world = p.xyz;
#endif
#if CURVED
  v_normal = n;
  v_color = a_color.rgb;
#elif POINT_LIGHTS > 0
  for (int i = 0; i < POINT_LIGHTS; ++i)  // both faces lit alike, as with the sun
    v_pointTint[i] = a_color.rgb * u_pointColor[i] * abs(dot(n, u_pointPosition[i] - p.xyz));
#endif
  v_alpha = a_color.a;
  gl_Position = u_viewProjection * p;
}
)";

/// The lit primitives' fragment stage. With the counts of lights fixed the loops
/// unroll, which a software rasteriser needs, since a loop bounded by a uniform shades
/// every pixel for every slot.
inline constexpr const char* kLitFragmentBody = R"(
flat in vec3 v_lit;
#if POINT_LIGHTS > 0
in vec3 v_world;
uniform vec3 u_pointPosition[8];
uniform vec3 u_pointColor[8];
uniform float u_pointReach[8];  // 1 / range
#endif
#if CURVED
in vec3 v_normal;
flat in vec3 v_color;
#elif POINT_LIGHTS > 0
flat in vec3 v_pointTint[POINT_LIGHTS];
#endif
#if CURVED
uniform vec3 u_directionalDir[4];
uniform vec3 u_directionalColor[4];
#endif
flat in float v_alpha;
#if VEILED
uniform vec4 u_veil;  // a colour over the whole picture, and how much of it shows
#endif
out vec4 o_color;
void main() {
  vec3 c = v_lit;
#if CURVED
  vec3 light = vec3(0.0);
  vec3 n = normalize(v_normal);
  for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i)
    light += u_directionalColor[i] * abs(dot(n, -u_directionalDir[i]));
#if POINT_LIGHTS > 0
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    // One inverse square root a light; u_pointReach is 1 / range.
    vec3 toLight = u_pointPosition[i] - v_world;
    float squared = max(dot(toLight, toLight), 1e-8);
    float inverse = inversesqrt(squared);
    float fall = clamp(1.0 - squared * inverse * u_pointReach[i], 0.0, 1.0);
    light += u_pointColor[i] * (abs(dot(n, toLight)) * inverse * fall * fall);
  }
#endif
  c += v_color * light;
#elif POINT_LIGHTS > 0
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    // The cosine of the light's angle is its height over the face (in the tint) over
    // its distance; the fall-off is never above 1, as the distance is never below 0.
    vec3 toLight = u_pointPosition[i] - v_world;
    float squared = max(dot(toLight, toLight), 1e-8);
    float inverse = inversesqrt(squared);
    float fall = max(1.0 - squared * inverse * u_pointReach[i], 0.0);
    c += v_pointTint[i] * (inverse * fall * fall);
  }
#endif
#if VEILED
  o_color = vec4(mix(clamp(c, 0.0, 1.0), u_veil.rgb, u_veil.a), v_alpha);
#else
  // The picture stores bytes: a colour is clamped to 0..1 on its way there.
  o_color = vec4(c, v_alpha);
#endif
}
)";

/// What a lit shader stage is built for: counts of lights (at most kMaxDirectional
/// and kMaxPoint), whether the surface is curved, and whether a veil is mixed in (a
/// fade or a dialog's dimming; without one the mix would cost every pixel for nothing).
inline std::string LitDefinitions(int directional, int points, bool curved, bool veiled) {
  return "#define DIRECTIONAL_LIGHTS " + std::to_string(directional) + "\n#define POINT_LIGHTS " +
         std::to_string(points) + "\n#define CURVED " + (curved ? "1" : "0") + "\n#define VEILED " +
         (veiled ? "1" : "0") + "\n";
}
inline std::string LitVertex(int directional, int points, bool curved, bool veiled) {
  return LitDefinitions(directional, points, curved, veiled) + kLitVertexBody;
}
inline std::string LitFragment(int directional, int points, bool curved, bool veiled) {
  return LitDefinitions(directional, points, curved, veiled) + kLitFragmentBody;
}

/// A full-screen triangle with no vertex buffer.
inline constexpr const char* kFullScreenVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

/// The glitch: the material floats the effect writes every frame. "flip_up" and
/// "flip_down" tear bands off the top and bottom of the picture, "displace" shifts
/// rows sideways and "scale" squeezes them while displaced, "filterRadius" smears
/// colour sideways by that many pixels, "_Intensity" splits the red and blue channels.
inline constexpr const char* kGlitchFragment = R"(
in vec2 v_uv;
uniform sampler2D u_picture;
uniform vec2 u_texel;
uniform float u_intensity;
uniform float u_filterRadius;
uniform float u_flipUp;
uniform float u_flipDown;
uniform float u_displace;
uniform float u_scale;
out vec4 o_color;
float rowNoise(float y) { return fract(sin(floor(y * 48.0) * 12.9898) * 43758.5453); }
void main() {
  vec2 uv = v_uv;
  float top = 1.0 - uv.y;  // 0 at the top of the screen
  if (top < u_flipUp) uv.y = fract(uv.y + u_flipUp);
  if (top > u_flipDown) uv.y = fract(uv.y - (1.0 - u_flipDown));
  if (u_displace > 0.0) {
    uv.x += (rowNoise(uv.y) - 0.5) * u_displace;
    uv.y = 0.5 + (uv.y - 0.5) * u_scale;
  }
  uv = fract(uv);
  // Three reads a pixel: the smear and the channel split share the side samples.
  vec2 side = vec2((abs(u_filterRadius) + u_intensity * 4.0) * u_texel.x, 0.0);
  vec3 left = texture(u_picture, fract(uv - side)).rgb;
  vec3 mid = texture(u_picture, uv).rgb;
  vec3 right = texture(u_picture, fract(uv + side)).rgb;
  float smear = clamp(abs(u_filterRadius), 0.0, 1.0) * 0.5;
  vec3 c = mix(mid, (left + right) * 0.5, smear);
  float split = clamp(u_intensity, 0.0, 1.0) * 0.5;
  c.r = mix(c.r, right.r, split);
  c.b = mix(c.b, left.b, split);
  o_color = vec4(c, 1.0);
}
)";

}  // namespace fp::render::shaders

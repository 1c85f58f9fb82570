#include "window/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "window/render/light_pieces.h"
#include "window/render/meshes.h"
#include "window/render/occluders.h"
#include "window/render/shaders.h"
#include "window/render/veil.h"

namespace fp::render {

using engine::RenderView;

namespace {

constexpr int kInstanceFloats = 24;    // world matrix, colour, emission
constexpr int kPieces = -1;            // Run::mesh of a run drawn from this frame's pieces
constexpr std::size_t kOccluders = 8;  // the faces largest on screen, tested as walls

/// A scene without lights of its own is lit by one sun from above and behind the
/// viewer's usual side, so unlit levels still show their shapes.
const engine::LightItem kDefaultSun{
    true, {0, 0, 0}, glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f)), {0.75f, 0.75f, 0.72f}, 0};

glm::mat4 ViewProjection(const RenderView& view) {
  const auto& cam = view.camera;
  const float aspect = view.height > 0 ? float(view.width) / view.height : 1.0f;
  glm::mat4 pose = glm::translate(glm::mat4(1.0f), cam.position) * glm::mat4_cast(cam.rotation);
  // The scene looks along +z with y up and x right; GL's eye looks along -z.
  glm::mat4 eye = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(pose);
  const float nearClip = std::max(cam.nearClip, 0.001f);
  const float farClip = std::max(cam.farClip, nearClip * 2);
  return glm::perspective(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)), aspect, nearClip,
                          farClip) *
         eye;
}

/// The primitive drawn by mesh slot `m` (None has no slot).
Primitive MeshOf(int m) { return static_cast<Primitive>(m + 1); }

/// Spheres, capsules and cylinders: lit per pixel, or their facets would show.
bool Curved(int meshSlot) {
  const Primitive p = MeshOf(meshSlot);
  return p == Primitive::Sphere || p == Primitive::Capsule || p == Primitive::Cylinder;
}

/// Half the size of the world-aligned box around the item, along each axis.
glm::vec3 HalfExtents(const engine::DrawItem& item) {
  const glm::mat4& w = item.world;
  return 0.5f * glm::abs(glm::vec3(w[0])) + HalfHeight(item.mesh) * glm::abs(glm::vec3(w[1])) +
         0.5f * glm::abs(glm::vec3(w[2]));
}

/// How far `eye` is from the nearest point of the item's box, squared (0 inside it).
float DistanceSquared(const engine::DrawItem& item, glm::vec3 eye) {
  const glm::vec3 out =
      glm::max(glm::abs(eye - glm::vec3(item.world[3])) - HalfExtents(item), glm::vec3(0.0f));
  return glm::dot(out, out);
}

/// Where an item comes in the drawing order, nearest first: the distance to its nearest
/// point (`distanceSquared`, squared) plus its largest half size. The nearest point of a
/// floor is under the viewer's feet, yet most of the floor lies behind the table on it;
/// drawn by that point alone, floors, walls and ceilings would be shaded where the
/// furniture in front of them then paints over them (a third of the picture shaded twice
/// in a furnished room).
float DrawOrder(const engine::DrawItem& item, float distanceSquared) {
  const glm::vec3 half = HalfExtents(item);
  return std::sqrt(distanceSquared) + std::max({half.x, half.y, half.z});
}

GLint U(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

float Value(const engine::PostEffect& effect, const char* name, float fallback) {
  auto it = effect.floats.find(name);
  return it == effect.floats.end() ? fallback : it->second;
}

/// A glitch whose values disturb nothing leaves the picture as it is: it is not drawn.
bool AtRest(const engine::PostEffect& e) {
  return Value(e, "_Intensity", 0) == 0 && Value(e, "filterRadius", 0) == 0 &&
         Value(e, "flip_up", 0) <= 0 && Value(e, "flip_down", 1) >= 1 &&
         Value(e, "displace", 0) <= 0;
}

/// An opaque image over the whole screen (a slide, a fade at its darkest) hides the
/// world: drawing it would cost a full picture for nothing.
bool HiddenByInterface(const RenderView& view) {
  for (const engine::InterfaceElement& e : view.interface)
    if (e.fill.a >= 1 && CoversPicture(e, view.width, view.height)) return true;
  return false;
}

}  // namespace

SceneRenderer::SceneRenderer(GlFlavor flavor) : flavor_(flavor) {
  LitProgram(1, 0, false, false);  // the commonest, and a shader that does not build shows at once
  post_ = BuildProgram(flavor, shaders::kFullScreenVertex, shaders::kGlitchFragment, "glitch");
  glGenBuffers(1, &instances_);
  for (int m = 0; m < int(meshes_.size()); ++m) {
    Mesh& mesh = meshes_[m];
    std::vector<float> v = PrimitiveVertices(MeshOf(m));
    mesh.count = GLsizei(v.size() / 6);
    glGenBuffers(1, &mesh.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    mesh.vao = VertexArray(mesh.vertices);
  }
  glGenVertexArrays(1, &postVao_);
  glGenBuffers(1, &pieceVertices_);
  glGenBuffers(1, &pieceIndices_);
  pieceVao_ = VertexArray(pieceVertices_);
  glBindVertexArray(pieceVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pieceIndices_);
  glBindVertexArray(0);
}

GLuint SceneRenderer::VertexArray(GLuint vertices) {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vertices);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  for (int a = 0; a < 6; ++a) {
    glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * 4,
                          reinterpret_cast<void*>(std::size_t(a) * 16));
    glEnableVertexAttribArray(2 + a);
    glVertexAttribDivisor(2 + a, 1);
  }
  glBindVertexArray(0);
  return vao;
}

SceneRenderer::~SceneRenderer() {
  for (Mesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
  }
  glDeleteBuffers(1, &instances_);
  glDeleteVertexArrays(1, &pieceVao_);
  glDeleteBuffers(1, &pieceVertices_);
  glDeleteBuffers(1, &pieceIndices_);
  glDeleteVertexArrays(1, &postVao_);
  glDeleteFramebuffers(1, &target_);
  glDeleteTextures(1, &targetColor_);
  glDeleteFramebuffers(1, &effect_);
  glDeleteTextures(1, &effectColor_);
  glDeleteRenderbuffers(1, &targetDepth_);
  for (const auto& [key, program] : lit_) glDeleteProgram(program);
  glDeleteProgram(post_);
}

GLuint SceneRenderer::LitProgram(int directional, int points, bool curved, bool veiled) {
  GLuint& program =
      lit_[((directional * 16 + points) * 2 + (curved ? 1 : 0)) * 2 + (veiled ? 1 : 0)];
  if (!program)
    program =
        BuildProgram(flavor_, shaders::LitVertex(directional, points, curved, veiled).c_str(),
                     shaders::LitFragment(directional, points, curved, veiled).c_str(), "lit");
  return program;
}

void SceneRenderer::EnsureTarget(int width, int height) {
  if (target_ && width == targetW_ && height == targetH_) return;
  if (!target_) {
    glGenFramebuffers(1, &target_);
    glGenTextures(1, &targetColor_);
    glGenRenderbuffers(1, &targetDepth_);
    glGenFramebuffers(1, &effect_);
    glGenTextures(1, &effectColor_);
  }
  targetW_ = width;
  targetH_ = height;
  glBindTexture(GL_TEXTURE_2D, targetColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Read texel by texel: the effect's smear and split need no filtering in between.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
  glBindTexture(GL_TEXTURE_2D, effectColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, effect_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, effectColor_, 0);
}

void SceneRenderer::Draw(const RenderView& view) {
  GLint screen = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  if (HiddenByInterface(view)) {
    // Only the sky's colour, for the edges of a picture that does not quite fill.
    glViewport(0, 0, view.width, view.height);
    glClearColor(view.sky.r, view.sky.g, view.sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  if (view.effects.empty() || AtRest(view.effects.front())) {
    DrawWorld(view, view.width, view.height);
    return;
  }
  // With an effect the world goes to a picture first, the effect draws it into a
  // second, both at half size, and that is scaled up onto the screen.
  const int w = std::max(1, view.width / 2), h = std::max(1, view.height / 2);
  EnsureTarget(w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  DrawWorld(view, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, effect_);
  DrawEffect(view.effects.front(), view, w, h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, effect_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(screen));
  // Each pixel of the half-size picture becomes a block of four: a glitching picture
  // may look blocky, and filtering would cost a software rasteriser a quarter of the
  // frame.
  glBlitFramebuffer(0, 0, w, h, 0, 0, view.width, view.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
}

void SceneRenderer::DrawWorld(const RenderView& view, int width, int height) {
  glViewport(0, 0, width, height);
  // A veil over the whole screen (a fade, a dialog's dimming) is mixed in here rather
  // than blended over every pixel afterwards.
  const Veil veil = WorldVeil(view);
  const bool veiled = veil.amount > 0;  // most frames: shaders without the mix are cheaper
  const glm::vec3 sky = veil.On(view.sky);
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!view.camera.present || view.items.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The scene's handedness mirrors GL's: an outside wound counter-clockwise in the
  // scene is clockwise on the screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  std::vector<glm::vec3> dirDir, dirColor;
  points_.clear();
  for (const auto& l : view.lights) {
    if (l.directional && int(dirDir.size()) < shaders::kMaxDirectional) {
      dirDir.push_back(glm::normalize(l.direction));
      dirColor.push_back(l.color);
    } else if (!l.directional && int(points_.size()) < shaders::kMaxPoint) {
      points_.push_back(l);
    }
  }
  if (view.lights.empty()) {
    dirDir.push_back(kDefaultSun.direction);
    dirColor.push_back(kDefaultSun.color);
  }
  const glm::mat4 viewProjection = ViewProjection(view);

  // Nearest first: what is drawn first hides what lies behind it before that is shaded,
  // and in a software rasteriser shading is the cost.
  order_.resize(view.items.size());
  for (std::size_t i = 0; i < order_.size(); ++i) {
    const float distance = DistanceSquared(view.items[i], view.camera.position);
    order_[i] = {DrawOrder(view.items[i], distance), distance, std::uint32_t(i)};
  }
  std::stable_sort(order_.begin(), order_.end(),
                   [](const Placed& a, const Placed& b) { return a.order < b.order; });
  instanceData_.clear();
  runs_.clear();
  pieces_.Clear();
  // Closed shapes show only their outside, so their far faces are skipped: without that
  // each box is shaded twice over wherever it stands. A plane, a mirrored shape and one
  // the camera stands in are drawn from both sides. Each object is lit only by the
  // point lights whose range reaches it (the others add exactly nothing), and objects
  // are drawn in runs of one kind, sidedness and set of lights, one instanced draw each.
  // Boxes and planes under point lights are drawn in pieces instead, each lit by the
  // lights that reach that piece (see light_pieces.h), a draw for each set of lights.
  const float near = std::max(view.camera.nearClip, 0.001f);
  // What lies wholly behind one large wall is not drawn (see occluders.h).
  occluders_ = FindOccluders(view.items, view.camera.position,
                             view.camera.rotation * glm::vec3(0, 0, 1), near, kOccluders);
  for (const Placed& placed : order_) {
    // Named, not bound: a lambda below takes the index, which clang 14 refuses of a binding.
    const std::uint32_t index = placed.index;
    const float distance = placed.distanceSquared;
    const auto& item = view.items[index];
    const int m = int(item.mesh) - 1;
    if (m < 0 || m >= int(meshes_.size())) continue;
    if (Hidden(occluders_, view.items, index)) continue;
    const bool twoSided = item.mesh == Primitive::Plane || distance <= 4 * near * near ||
                          glm::determinant(glm::mat3(item.world)) <= 0;
    unsigned lights = 0;
    for (std::size_t l = 0; l < points_.size(); ++l)
      if (DistanceSquared(item, points_[l].position) < points_[l].range * points_[l].range)
        lights |= 1u << l;
    const bool flat = item.mesh == Primitive::Box || item.mesh == Primitive::Plane;
    if (lights && flat) {
      pieceLights_.clear();
      lightOf_.clear();
      for (std::size_t l = 0; l < points_.size(); ++l)
        if (lights & (1u << l)) {
          pieceLights_.push_back({points_[l].position, points_[l].range});
          lightOf_.push_back(1u << l);
        }
      const std::size_t firstPart = pieces_.parts.size();
      // A piece of a wall behind another wall is left out as a whole object would be.
      AddLitFaces(
          pieces_, item.mesh, item.world, view.camera.position, twoSided, pieceLights_,
          [&](const glm::vec3 corners[4]) { return HiddenPoints(occluders_, corners, 4, index); });
      if (pieces_.parts.size() == firstPart) continue;  // no face of it can be seen
      for (std::size_t p = firstPart; p < pieces_.parts.size(); ++p) {
        unsigned reaching = 0;  // the part's lights, as bits of points_
        for (std::size_t l = 0; l < lightOf_.size(); ++l)
          if (pieces_.parts[p].lights & (1u << l)) reaching |= lightOf_[l];
        runs_.push_back({kPieces, twoSided, reaching, instanceData_.size(), 1, p});
      }
    } else {
      if (runs_.empty() || runs_.back().mesh != m || runs_.back().twoSided != twoSided ||
          runs_.back().lights != lights)
        runs_.push_back({m, twoSided, lights, instanceData_.size(), 0, 0});
      ++runs_.back().count;
    }
    const float* w = glm::value_ptr(item.world);
    instanceData_.insert(instanceData_.end(), w, w + 16);
    instanceData_.insert(instanceData_.end(),
                         {item.color.r, item.color.g, item.color.b, item.color.a, item.emission.r,
                          item.emission.g, item.emission.b, item.emission.a});
  }
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)),
               instanceData_.data(), GL_STREAM_DRAW);
  if (!pieces_.indices.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, pieceVertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pieces_.vertices.size() * sizeof(float)),
                 pieces_.vertices.data(), GL_STREAM_DRAW);
    glBindVertexArray(pieceVao_);  // the index buffer belongs to the pieces' vertex array
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pieceIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 GLsizeiptr(pieces_.indices.size() * sizeof(std::uint32_t)), pieces_.indices.data(),
                 GL_STREAM_DRAW);
  }
  GLuint current = 0;
  std::vector<glm::vec3> pointPos, pointColor;
  std::vector<float> pointReach;
  for (const Run& run : runs_) {
    pointPos.clear();
    pointColor.clear();
    pointReach.clear();
    for (std::size_t l = 0; l < points_.size(); ++l)
      if (run.lights & (1u << l)) {
        pointPos.push_back(points_[l].position);
        pointColor.push_back(points_[l].color);
        pointReach.push_back(1.0f / std::max(points_[l].range, 0.001f));
      }
    const GLuint lit = LitProgram(int(dirDir.size()), int(pointPos.size()),
                                  run.mesh != kPieces && Curved(run.mesh), veiled);
    if (lit != current) {
      current = lit;
      glUseProgram(lit);
      glUniformMatrix4fv(U(lit, "u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniform3fv(U(lit, "u_ambient"), 1, glm::value_ptr(view.ambient));
      if (veiled)
        glUniform4f(U(lit, "u_veil"), veil.color.r, veil.color.g, veil.color.b, veil.amount);
      if (!dirDir.empty()) {  // a scene lit by point lights alone has none
        glUniform3fv(U(lit, "u_directionalDir"), GLsizei(dirDir.size()), &dirDir[0].x);
        glUniform3fv(U(lit, "u_directionalColor"), GLsizei(dirColor.size()), &dirColor[0].x);
      }
    }
    if (!pointPos.empty()) {
      glUniform3fv(U(lit, "u_pointPosition"), GLsizei(pointPos.size()), &pointPos[0].x);
      glUniform3fv(U(lit, "u_pointColor"), GLsizei(pointColor.size()), &pointColor[0].x);
      glUniform1fv(U(lit, "u_pointReach"), GLsizei(pointReach.size()), pointReach.data());
    }
    if (run.twoSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    // Each run reads its part of the one buffer: writing the buffer again between draws
    // would make the rasteriser finish the draws before it first.
    glBindVertexArray(run.mesh == kPieces ? pieceVao_ : meshes_[run.mesh].vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    for (int a = 0; a < 6; ++a)
      glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * 4,
                            reinterpret_cast<void*>((run.first + std::size_t(a) * 4) * 4));
    if (run.mesh == kPieces) {
      const LightPieces::Part& part = pieces_.parts[run.part];
      glDrawElementsInstanced(GL_TRIANGLES, GLsizei(part.count), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(part.first * sizeof(std::uint32_t)), 1);
    } else {
      glDrawArraysInstanced(GL_TRIANGLES, 0, meshes_[run.mesh].count, GLsizei(run.count));
    }
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawEffect(const engine::PostEffect& effect, const RenderView& view, int width,
                               int height) {
  auto get = [&](const char* name, float fallback) { return Value(effect, name, fallback); };
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(post_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, targetColor_);
  glUniform1i(U(post_, "u_picture"), 0);
  glUniform2f(U(post_, "u_texel"), 1.0f / view.width, 1.0f / view.height);
  glUniform1f(U(post_, "u_intensity"), get("_Intensity", 0));
  glUniform1f(U(post_, "u_filterRadius"), get("filterRadius", 0));
  glUniform1f(U(post_, "u_flipUp"), get("flip_up", 0));
  glUniform1f(U(post_, "u_flipDown"), get("flip_down", 1));
  glUniform1f(U(post_, "u_displace"), get("displace", 0));
  glUniform1f(U(post_, "u_scale"), get("scale", 1));
  glBindVertexArray(postVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace fp::render

#pragma once
// Draws a render view's world: lit primitives nearest first, instanced in runs of one kind,
// lights from the scene (or a default sun when it has none), the sky as the clear
// colour, and the glitch effects as one full-screen pass over the picture. While an
// effect runs, the world and the effect are drawn at half the size and the result
// scaled up: a software rasteriser pays for every pixel of a full-screen pass, and a
// glitching picture shows no detail that half the pixels would lose.
// Knows GL only: the desktop window and the browser page both drive it.
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/render_view.h"
#include "window/render/gl.h"
#include "window/render/light_pieces.h"
#include "window/render/occluders.h"

namespace fp::render {

class SceneRenderer {
 public:
  explicit SceneRenderer(GlFlavor flavor);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws the world of `view` into the bound framebuffer of `view.width` x `view.height`.
  void Draw(const engine::RenderView& view);

 private:
  struct Mesh {
    GLuint vao = 0, vertices = 0;
    GLsizei count = 0;
  };
  /// Draws into the bound framebuffer, `width` x `height` pixels.
  void DrawWorld(const engine::RenderView& view, int width, int height);
  void DrawEffect(const engine::PostEffect& effect, const engine::RenderView& view, int width,
                  int height);
  void EnsureTarget(int width, int height);
  /// The lit program for these counts of lights and kind of surface, built the first
  /// time it is needed.
  GLuint LitProgram(int directional, int points, bool curved, bool veiled);
  /// A vertex array reading positions and normals from `vertices`, the rest from the
  /// instances.
  GLuint VertexArray(GLuint vertices);

  GlFlavor flavor_;
  std::map<int, GLuint> lit_;  ///< by ((directional * 16 + point lights) * 2 + curved) * 2 + veiled
  GLuint post_ = 0;
  GLuint instances_ = 0;
  std::array<Mesh, 5> meshes_;
  GLuint postVao_ = 0;
  GLuint target_ = 0, targetColor_ = 0, targetDepth_ = 0;  ///< the world, for an effect
  GLuint effect_ = 0, effectColor_ = 0;                    ///< the effect's picture
  int targetW_ = 0, targetH_ = 0;
  struct Run {
    int mesh;           ///< slot in meshes_, or kPieces
    bool twoSided;      ///< drawn without culling its far faces
    unsigned lights;    ///< the point lights of points_ that reach it, a bit each
    std::size_t first;  ///< offset in instanceData_, in floats
    std::size_t count;  ///< instances
    std::size_t part;   ///< of pieces_, for kPieces
  };
  std::vector<Occluder> occluders_;  ///< this frame's largest walls
  LightPieces pieces_;               ///< this frame's boxes and planes under point lights
  GLuint pieceVao_ = 0, pieceVertices_ = 0, pieceIndices_ = 0;
  std::vector<PieceLight> pieceLights_;
  std::vector<unsigned> lightOf_;    ///< the bit in points_ of each of pieceLights_
  std::vector<float> instanceData_;  ///< per instance, nearest first
  std::vector<Run> runs_;
  std::vector<engine::LightItem> points_;  ///< this frame's point lights
  /// An item's place in the drawing order (DrawOrder) and how far it is, squared.
  struct Placed {
    float order, distanceSquared;
    std::uint32_t index;
  };
  std::vector<Placed> order_;  ///< the items in drawing order
};

}  // namespace fp::render

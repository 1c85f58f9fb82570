#pragma once
// Draws a render view's world: lit primitives, one instanced draw per primitive kind,
// lights from the scene (or a default sun when it has none), the sky as the clear
// colour, and the glitch effects as one full-screen pass over the picture.
// Knows GL only: the desktop window and the browser page both drive it.
#include <array>
#include <vector>

#include "engine/render_view.h"
#include "window/render/gl.h"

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
  void DrawWorld(const engine::RenderView& view);
  void DrawEffect(const engine::PostEffect& effect, const engine::RenderView& view);
  void EnsureTarget(int width, int height);

  GLuint lit_ = 0, post_ = 0;
  GLuint instances_ = 0;
  std::array<Mesh, 5> meshes_;
  GLuint postVao_ = 0;
  GLuint target_ = 0, targetColor_ = 0, targetDepth_ = 0;
  int targetW_ = 0, targetH_ = 0;
  std::vector<float> instanceData_;
};

}  // namespace fp::render

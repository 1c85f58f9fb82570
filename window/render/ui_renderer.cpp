/*
 * Turns Dear ImGui draw data into GL draw calls, spending texture reads and blending only where
 * they show. The constructor compiles a textured and an untextured program, uploads the font atlas
 * and records the vertex layout. Each frame Draw refills the same two buffers for every draw list
 * and walks its commands in order. Classify sorts a command's triangles by kind, and Draw gathers
 * neighbours of one kind into runs_, scratch space reused between commands. A GL context and an
 * ImGui context must both be current at construction.
 */
#include "window/render/ui_renderer.h"

#include <cmath>
#include <cstddef>

namespace fp::render {

namespace {
// Pixels a run of plain triangles must cover to be drawn on its own (a button, a
// window's background), about a line of text's height squared times three.
constexpr float kLeastPlainArea = 4000;

// Positions arrive in pixels with y growing downwards, while GL's clip space has y growing
// upwards, hence the minus. On a screen 600 high, y = 150 gives 150 / 600 * 2 - 1 = -0.5, negated
// to 0.5, a quarter of the way down.
const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  vec2 p = a_position / u_screen * 2.0 - 1.0;
  gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
)";
const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_uv); }
)";
const char* kSolidFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";
}  // namespace

// On Textured it returns early and leaves `area` untouched, so the caller has to set it to 0
// first.
UiRenderer::Fill UiRenderer::Classify(const ImDrawVert* vertices, const ImDrawIdx* triangle,
                                      float& area) const {
  bool opaque = true;
  for (int k = 0; k < 3; ++k) {
    const ImDrawVert& v = vertices[triangle[k]];
    // Exact comparison is enough: three equal corners interpolate to the same texel all over the
    // triangle, so the texture read can be dropped.
    if (v.uv.x != white_.x || v.uv.y != white_.y) return Fill::Textured;
    // One corner below 255 makes the triangle Solid, as alpha is interpolated between corners. At
    // full alpha blending would just overwrite the pixel, so Opaque can go without it.
    opaque = opaque && (v.col >> IM_COL32_A_SHIFT & 0xFF) == 0xFF;
  }
  const ImVec2 a = vertices[triangle[0]].pos, b = vertices[triangle[1]].pos,
               c = vertices[triangle[2]].pos;
  area = 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  return opaque ? Fill::Opaque : Fill::Solid;
}

UiRenderer::UiRenderer(GlFlavor flavor) {
  program_ = BuildProgram(flavor, kVertex, kFragment, "interface");
  solid_ = BuildProgram(flavor, kVertex, kSolidFragment, "interface rectangles");
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  glGenTextures(1, &font_);
  glBindTexture(GL_TEXTURE_2D, font_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The GL name travels through ImGui as a texture id; Draw casts it back to bind it.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_)));
  white_ = io.Fonts->TexUvWhitePixel;

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  // The vertex array remembers this index buffer, and the attribute pointers below remember the
  // vertex buffer bound now. Draw refills these same buffers, so the layout needs no second setup.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  const GLsizei stride = sizeof(ImDrawVert);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  // Normalised, so colour bytes 0..255 reach the shader as 0..1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  glDeleteTextures(1, &font_);
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
  glDeleteProgram(solid_);
}

void UiRenderer::Draw(const ImDrawData* data, int width, int height) {
  if (!data || data->CmdListsCount == 0) return;
  glViewport(0, 0, width, height);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5 +
  // 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  // Uniforms belong to a program and are set on the one in use, so each needs its own screen size.
  for (GLuint p : {program_, solid_}) {
    glUseProgram(p);
    glUniform2f(glGetUniformLocation(p, "u_screen"), float(width), float(height));
  }
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
  // Tracks the program in use across commands and lists, to skip needless switches.
  GLuint using_ = program_;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;
      const ImVec4 c = cmd.ClipRect;
      // An empty rectangle shows nothing, and a negative size would be a GL error in glScissor.
      if (c.z <= c.x || c.w <= c.y) continue;
      const ImTextureID texture = cmd.GetTexID();
      const bool plain = texture == kSolid || texture == kOpaque;
      if (plain && solid_ != using_) glUseProgram(using_ = solid_);
      if (texture == kOpaque)
        glDisable(GL_BLEND);
      else
        glEnable(GL_BLEND);
      // GL counts scissor rows from the bottom: with height 600, a clip from y = 100 to 150 starts
      // at 450 and is 50 high.
      glScissor(GLint(c.x), GLint(height - c.w), GLsizei(c.z - c.x), GLsizei(c.w - c.y));
      if (plain) {
        glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), indexType,
                       reinterpret_cast<void*>(std::size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
        continue;
      }
      glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<std::intptr_t>(texture)));
      // A window's background, a button, a frame: triangles that read only the atlas's
      // white texel are drawn untextured, and unblended where they are opaque, in the
      // order they come, so that what overlaps still overlaps alike. Small ones stay with
      // the text: a change of program costs more than it saves on a few pixels.
      runs_.clear();
      const ImDrawIdx* idx = list->IdxBuffer.Data + cmd.IdxOffset;
      const ImDrawVert* vtx = list->VtxBuffer.Data + cmd.VtxOffset;
      for (unsigned t = 0; t < cmd.ElemCount; t += 3) {
        float area = 0;
        const Fill fill = Classify(vtx, idx + t, area);
        if (runs_.empty() || runs_.back().fill != fill) runs_.push_back({fill, t, t, 0});
        runs_.back().end = t + 3;
        runs_.back().area += area;
      }
      // Small plain runs become Textured, which draws them the same, then equal neighbours are
      // joined in place. A 100 x 30 rectangle covers 3000 pixels and joins the text around it; one
      // of 100 x 50 covers 5000 and stays apart. `merged` never passes the run being read, so no
      // unread run is overwritten.
      std::size_t merged = 0;
      for (Run& r : runs_) {
        if (r.area < kLeastPlainArea) r.fill = Fill::Textured;
        if (merged > 0 && runs_[merged - 1].fill == r.fill)
          runs_[merged - 1].end = r.end;
        else
          runs_[merged++] = r;
      }
      runs_.resize(merged);
      for (const Run& r : runs_) {
        const GLuint program = r.fill == Fill::Textured ? program_ : solid_;
        if (program != using_) glUseProgram(using_ = program);
        if (r.fill == Fill::Opaque)
          glDisable(GL_BLEND);
        else
          glEnable(GL_BLEND);
        glDrawElements(
            GL_TRIANGLES, GLsizei(r.end - r.start), indexType,
            reinterpret_cast<void*>((std::size_t(cmd.IdxOffset) + r.start) * sizeof(ImDrawIdx)));
      }
    }
  }
  glBindVertexArray(0);
  // A scissor left on would also clip later clears of the framebuffer. Depth testing and culling
  // stay off.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace fp::render

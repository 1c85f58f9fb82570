/*
 * Draws a fixed scene of lit boxes with its own small shader program. The constructor builds the
 * program and one cube buffer, and Draw then reuses that cube for each box, changing only the
 * centre, size and colour uniforms. Constructor, Draw and destructor all issue GL calls, so a
 * context that owns these objects must be current throughout.
 */
#include "bench/window/reference_level.h"

#include <cmath>
#include <vector>

#include "window/render/meshes.h"

namespace fp::bench {

namespace {

// One uniform scale and no rotation, so the normal passes through unchanged; a non-uniform size or
// a turn would need a normal transform.
const char* kVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_nrm;
uniform mat4 u_vp;
uniform vec4 u_box;  // centre, size
uniform vec3 u_color;
out vec3 v_nrm;
out vec3 v_world;
out vec3 v_col;
void main() {
  vec3 p = a_pos * u_box.w + u_box.xyz;
  v_nrm = a_nrm;
  v_world = p;
  v_col = u_color;
  gl_Position = u_vp * vec4(p, 1.0);
}
)";

// Ambient 0.15 plus a directional sun plus a lamp that fades with squared distance: at 10 squared
// units its term is halved.
const char* kFragment = R"(
in vec3 v_nrm;
in vec3 v_world;
in vec3 v_col;
out vec4 o_color;
void main() {
  vec3 n = normalize(v_nrm);
  float diff = max(dot(n, normalize(vec3(0.4, 1.0, 0.6))), 0.0);
  vec3 lamp = vec3(0.0, 2.5, -4.0) - v_world;
  float pt = max(dot(n, normalize(lamp)), 0.0) / (1.0 + 0.1 * dot(lamp, lamp));
  o_color = vec4(v_col * (0.15 + 0.6 * diff + 2.0 * pt), 1.0);
}
)";

}  // namespace

std::vector<ReferenceLevel::Box> ReferenceLevel::Boxes() {
  std::vector<Box> boxes{{0, -50.5f, -8, 100, .35f, .35f, .4f}};
  // For i = 5 the centre is (0.5, 1, -7) and the colour (0.65, 0.55, 0.5).
  for (int i = 0; i < 10; ++i)
    boxes.push_back({-4.5f + float(i), 0.5f * float(i % 3), -6.0f - float(i % 4), 1,
                     .3f + .07f * float(i), .8f - .05f * float(i), .5f});
  return boxes;
}

ReferenceLevel::ReferenceLevel(render::GlFlavor flavor) : boxes_(Boxes()) {
  program_ = render::BuildProgram(flavor, kVertex, kFragment, "reference level");
  viewProjection_ = glGetUniformLocation(program_, "u_vp");
  box_ = glGetUniformLocation(program_, "u_box");
  color_ = glGetUniformLocation(program_, "u_color");
  // The renderer's unit box: the proof's cube, 36 vertices of position and normal.
  const std::vector<float> cube = render::PrimitiveVertices(Primitive::Box);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &cube_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, cube_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cube.size() * sizeof(float)), cube.data(),
               GL_STATIC_DRAW);
  // Each vertex is six floats, 24 bytes, with the normal at byte 12. The calls record the buffer
  // bound at this moment, so cube_ must be bound first.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glBindVertexArray(0);
}

ReferenceLevel::~ReferenceLevel() {
  glDeleteBuffers(1, &cube_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void ReferenceLevel::Draw(int width, int height) const {
  // The proof's camera: 1 radian of view, 1.5 above the ground, looking down -z.
  const float f = 1.0f / std::tan(0.5f), zn = 0.1f, zf = 200.0f,
              aspect = float(width) / float(height);
  // Column-major, projection times a translation by -1.5 in y. The -1 puts -z into w, so points
  // ahead of the camera get a positive w.
  const float viewProjection[16] = {f / aspect,
                                    0,
                                    0,
                                    0,
                                    0,
                                    f,
                                    0,
                                    0,
                                    0,
                                    0,
                                    (zf + zn) / (zn - zf),
                                    -1,
                                    0,
                                    -1.5f * f,
                                    2 * zf * zn / (zn - zf),
                                    0};
  glViewport(0, 0, width, height);
  glClearColor(0.05f, 0.06f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Depth, culling and blending are set here rather than assumed, as earlier drawing may have
  // changed them. Only the depth test is switched off again at the end.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection);
  glBindVertexArray(vao_);
  for (const Box& b : boxes_) {
    glUniform4f(box_, b.x, b.y, b.z, b.size);
    glUniform3f(color_, b.r, b.g, b.b);
    // The 36 must match the vertex count uploaded by the constructor.
    glDrawArrays(GL_TRIANGLES, 0, 36);
  }
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace fp::bench

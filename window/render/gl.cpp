/*
 * Turns shader bodies without a version line into linked GL programs: the header for the flavour
 * goes in front of each body, both stages are compiled, then joined. A failing stage or link
 * becomes an exception carrying the driver's log, so an id that is returned belongs to a linked
 * program, which the caller owns.
 */
#include "window/render/gl.h"

#include <stdexcept>

namespace fp::render {

const char* ShaderHeader(GlFlavor flavor) {
  return flavor == GlFlavor::Es3
             ? "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n"
             : "#version 330 core\nprecision highp float;\nprecision highp sampler2D;\n";
}

namespace {
GLuint Compile(GlFlavor flavor, GLenum type, const char* body, const std::string& name) {
  GLuint s = glCreateShader(type);
  // GLSL wants #version ahead of any other code, so the header is the first string.
  const char* src[2] = {ShaderHeader(flavor), body};
  glShaderSource(s, 2, src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error("shader " + name + " does not compile: " + log);
  }
  return s;
}
}  // namespace

GLuint BuildProgram(GlFlavor flavor, const char* vertexBody, const char* fragmentBody,
                    const std::string& name) {
  GLuint v = Compile(flavor, GL_VERTEX_SHADER, vertexBody, name);
  GLuint f = Compile(flavor, GL_FRAGMENT_SHADER, fragmentBody, name);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked here and go with the program, so the failure path deletes
  // just that.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw std::runtime_error("shader " + name + " does not link: " + log);
  }
  return p;
}

}  // namespace fp::render

#pragma once
// OpenGL as the renderer uses it: the GLES 3.0 / WebGL 2 subset, through libepoxy on
// the desktop. Shader bodies are shared; only the header naming the language differs.
#include <epoxy/gl.h>

#include <string>

namespace fp::render {

/// Which shading language the context speaks.
enum class GlFlavor { Es3, Core33 };

/// The first lines of every shader for `flavor`.
const char* ShaderHeader(GlFlavor flavor);

/// Compiles and links a program; throws std::runtime_error with the driver's log.
GLuint BuildProgram(GlFlavor flavor, const char* vertexBody, const char* fragmentBody,
                    const std::string& name);

}  // namespace fp::render

#pragma once
// In the browser GL comes from emscripten's OpenGL ES 3 headers (WebGL 2); the
// renderer's `#include <epoxy/gl.h>` lands here, so its sources build unchanged.
#include <GLES3/gl3.h>

// Compiling and linking GLSL programs.
#pragma once

#include "gl.h"

#include <string>

namespace ddraw {

// The linked program, or 0 when a stage fails to compile or the program fails to link.
GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource);

} // namespace ddraw

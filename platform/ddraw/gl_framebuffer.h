// The GL side of drawing into surfaces: depth renderbuffers for Z surfaces, and the framebuffer
// that draws into one level of a colour surface's texture with the Z surface attached to it now.
// Callers hold a GlScope.
#pragma once

#include "gl.h"

namespace ddraw {

// A depth (or depth and stencil) renderbuffer of the size, or 0 when GL runs out of memory.
GLuint MakeDepthRenderbuffer(GLenum internalFormat, GLsizei width, GLsizei height);
void DeleteRenderbuffer(GLuint renderbuffer);

// The framebuffer (made on first use, into framebuffer) that draws into the texture level with
// this depth renderbuffer (0: none); attachedDepth is the renderbuffer attached to it now, and
// GLuint(-1) makes it attach afresh (a deleted renderbuffer's name may come back for another).
GLuint RenderFramebuffer(GLuint& framebuffer, GLuint& attachedDepth, GLuint texture, int level, GLuint depth,
                         bool stencil);
void DeleteFramebuffer(GLuint framebuffer);

} // namespace ddraw

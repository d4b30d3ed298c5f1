// The GL side of drawing into surfaces: depth renderbuffers for Z surfaces, and the framebuffer
// that draws into one level of a colour surface's texture with the Z surface attached to it now.
// Callers hold a GlScope.
#pragma once

#include "gl.h"

namespace ddraw {

// A depth (or depth and stencil) renderbuffer of the size, or 0 when GL runs out of memory.
GLuint MakeDepthRenderbuffer(GLenum internalFormat, GLsizei width, GLsizei height);
void DeleteRenderbuffer(GLuint renderbuffer);

class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // The framebuffer drawing into the texture level with this depth renderbuffer (0: none),
    // made on first use; the depth attachment follows the renderbuffer given.
    GLuint For(GLuint texture, int level, GLuint depth, bool stencil);
    // The renderbuffer attached may be deleted and its name come back for another: attach
    // afresh next time.
    void ForgetDepth() { depth_ = GLuint(-1); }

private:
    GLuint framebuffer_ = 0;
    GLuint depth_ = 0; // the renderbuffer attached now
};

} // namespace ddraw

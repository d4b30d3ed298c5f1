/*
 * Makes and deletes depth renderbuffers and keeps a colour framebuffer's depth attachment up to
 * date. The caller stores the framebuffer and the attached depth name, and RenderFramebuffer
 * changes both in place, doing GL work only when something differs.
 */
#include "gl_framebuffer.h"

namespace ddraw {

GLuint MakeDepthRenderbuffer(GLenum internalFormat, GLsizei width, GLsizei height)
{
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // The storage call returns nothing, so a failed allocation shows only in the error queue.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteRenderbuffers(1, &renderbuffer);
        return 0;
    }
    return renderbuffer;
}

void DeleteRenderbuffer(GLuint renderbuffer)
{
    if (renderbuffer)
        glDeleteRenderbuffers(1, &renderbuffer);
}

void DeleteFramebuffer(GLuint framebuffer)
{
    if (framebuffer)
        glDeleteFramebuffers(1, &framebuffer);
}

GLuint RenderFramebuffer(GLuint& framebuffer, GLuint& attachedDepth, GLuint texture, int level, GLuint depth,
                         bool stencil)
{
    // Texture and level are used only here, so each stored framebuffer belongs to one texture
    // level for good.
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    }
    if (depth != attachedDepth) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Both points are cleared first: going from depth with stencil to depth alone would
        // otherwise leave the old stencil attached.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depth);
        attachedDepth = depth;
    }
    // When nothing changed, nothing was bound, so callers cannot rely on this framebuffer being
    // current.
    return framebuffer;
}

} // namespace ddraw

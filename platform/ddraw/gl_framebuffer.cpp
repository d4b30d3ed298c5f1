#include "gl_framebuffer.h"

namespace ddraw {

GLuint MakeDepthRenderbuffer(GLenum internalFormat, GLsizei width, GLsizei height)
{
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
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

GlFramebuffer::~GlFramebuffer()
{
    if (framebuffer_)
        glDeleteFramebuffers(1, &framebuffer_);
}

GLuint GlFramebuffer::For(GLuint texture, int level, GLuint depth, bool stencil)
{
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    }
    if (depth != depth_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depth);
        depth_ = depth;
    }
    return framebuffer_;
}

} // namespace ddraw

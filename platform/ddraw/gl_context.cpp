/*
 * Creates, shares and tears down the GL context. Acquire hands out shared ownership while g_shared
 * only watches, so the context dies with its last owner and a later Acquire builds a new one.
 * Other GL work first makes the hidden window current and then flushes the pending device, the
 * order GlScope follows.
 */
#include "gl_context.h"

#include "device.h"

#include <SDL.h>

#include <cstring>

namespace ddraw {

namespace {
std::weak_ptr<GlContext> g_shared;
}

std::shared_ptr<GlContext> GlContext::Acquire()
{
    if (auto existing = g_shared.lock())
        return existing;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;

    // SDL reads these when it creates the window and the context, so they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    std::shared_ptr<GlContext> gl(new GlContext());
    gl->hidden_ = SDL_CreateWindow("ddraw", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!gl->hidden_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    gl->context_ = SDL_GL_CreateContext(gl->hidden_);
    // The attributes are SDL's process-wide settings: give other GL users (an SDL renderer)
    // SDL's defaults back.
    SDL_GL_ResetAttributes();
    if (!gl->context_) {
        SDL_DestroyWindow(gl->hidden_);
        gl->hidden_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    gl->MakeCurrent();
    // Swaps do not wait for the display's refresh. SDL applies this to the current context, hence
    // after MakeCurrent.
    SDL_GL_SetSwapInterval(0);

    // A core profile has no single extension string, so the names are read one at a time.
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        if (name && std::strcmp(name, "GL_EXT_texture_compression_s3tc") == 0)
            gl->s3tc_ = true;
    }
    glGenFramebuffers(2, gl->scratch_);
    g_shared = gl;
    return gl;
}

GlContext::~GlContext()
{
    if (context_) {
        // Deleting GL objects acts on the current context, so this one must be current first.
        // Presenting may never have run; GL ignores the zero names left then.
        MakeCurrent();
        glDeleteFramebuffers(2, scratch_);
        glDeleteProgram(present_.program);
        glDeleteVertexArrays(1, &present_.vao);
        glDeleteSamplers(1, &present_.sampler);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (hidden_)
        SDL_DestroyWindow(hidden_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::MakeCurrent()
{
    // The window is compared too, since presenting can leave this same context current on another
    // window.
    if (SDL_GL_GetCurrentContext() != context_ || SDL_GL_GetCurrentWindow() != hidden_)
        SDL_GL_MakeCurrent(hidden_, static_cast<SDL_GLContext>(context_));
}

void GlContext::FlushPendingDraws()
{
    if (pendingDevice_)
        pendingDevice_->Flush();
}

bool GlErrorFree()
{
    bool clean = true;
    // GL may hold several error flags, and each call returns and clears just one.
    while (glGetError() != GL_NO_ERROR)
        clean = false;
    return clean;
}

} // namespace ddraw

// Presenting: the source surface is drawn scaled onto the cooperative window's own SDL window,
// which is made current for the moment; then the hidden window is current again.
#include "direct_draw.h"
#include "gl_program.h"
#include "surface.h"

#include <platform/win32_sdl.h>

#include <SDL.h>

#include <algorithm>

namespace ddraw {

namespace {

// Needs no vertex buffer: vertex numbers 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1),
// which as a strip cover the viewport. The bottom corners take the bottom edge of the source,
// which turns the picture upright.
const char* kVertex = R"(#version 330 core
uniform vec4 u_source; // left, top, right, bottom in texture coordinates
out vec2 v_uv;
void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    // The window's rows run bottom up, the surface's top down.
    v_uv = vec2(mix(u_source.x, u_source.z, corner.x), mix(u_source.w, u_source.y, corner.y));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The source's alpha is dropped and the window gets opaque pixels.
const char* kFragment = R"(#version 330 core
uniform sampler2D u_image;
in vec2 v_uv;
out vec4 o_colour;
void main() { o_colour = vec4(texture(u_image, v_uv).rgb, 1.0); }
)";

// Builds the GL objects on the first present and reuses them later. A failed link leaves program
// at 0, so the next present tries again.
bool Prepare(GlContext::PresentResources& r)
{
    if (r.program)
        return true;
    r.program = LinkProgram(kVertex, kFragment);
    if (!r.program)
        return false;
    r.sourceLocation = glGetUniformLocation(r.program, "u_source");
    glUseProgram(r.program);
    // The uniform goes to the program in use, hence glUseProgram first. Unit 0 is the one Present
    // binds the source to.
    glUniform1i(glGetUniformLocation(r.program, "u_image"), 0);
    glGenVertexArrays(1, &r.vao);
    glGenSamplers(1, &r.sampler);
    glSamplerParameteri(r.sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(r.sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at the picture's edge from mixing in the opposite edge.
    glSamplerParameteri(r.sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(r.sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

} // namespace

SDL_Window* SdlWindowOf(HWND window)
{
    if (!window)
        return nullptr;
    return Win32SdlWindow(window);
}

HRESULT DirectDraw::Present(Surface& source, const RECT& sourceRect, const RECT* destRect)
{
    SDL_Window* window = SdlWindowOf(window_);
    if (!window)
        return DD_OK; // no window to show it in: nothing is visible
    GlScope scope(*gl_);
    scope.ChangesDeviceState(); // presenting draws with its own program into the window
    GlContext::PresentResources& r = gl_->Presenting();
    if (!Prepare(r))
        return DDERR_GENERIC;
    // Framebuffer 0 stands for the window the context is current on, so this comes before the
    // clear and the draw.
    if (SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(gl_->Context())) != 0)
        return DDERR_GENERIC;

    // The size in pixels, which on high-density displays can be larger than the window's nominal
    // size.
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    // The area of the window the picture goes to, top-down pixel coordinates.
    double x = 0, y = 0, w = drawableWidth, h = drawableHeight;
    // In exclusive mode the display mode is fitted into the window with its proportions kept and
    // centred. A 640 x 480 mode in 1920 x 1080 scales by min(3, 2.25) = 2.25 to 1440 x 1080, with
    // left at 240 and top at 0. Otherwise the picture fills the whole window.
    if (Exclusive()) {
        const DisplayMode mode = Mode();
        const double scale = std::min(double(drawableWidth) / mode.width, double(drawableHeight) / mode.height);
        const double left = (drawableWidth - mode.width * scale) / 2;
        const double top = (drawableHeight - mode.height * scale) / 2;
        const RECT whole{0, 0, LONG(mode.width), LONG(mode.height)};
        const RECT& d = destRect ? *destRect : whole;
        x = left + d.left * scale;
        y = top + d.top * scale;
        w = (d.right - d.left) * scale;
        h = (d.bottom - d.top) * scale;
    }

    // The scissor test and colour mask also limit glClear, so both are reset before it. The clear
    // paints the bars beside the picture black.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL measures the viewport from the bottom: y = 100 and h = 800 in a height of 1080 give 180.
    glViewport(GLint(x), GLint(drawableHeight - (y + h)), GLsizei(w), GLsizei(h));
    glUseProgram(r.program);
    const float sw = float(source.Width()), sh = float(source.Height());
    // Pixels become fractions of the source's size: a right edge of 320 in a width of 640 is 0.5.
    glUniform4f(r.sourceLocation, sourceRect.left / sw, sourceRect.top / sh, sourceRect.right / sw,
                sourceRect.bottom / sh);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.Texture());
    glBindSampler(0, r.sampler);
    glBindVertexArray(r.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(window);
    return DD_OK;
}

} // namespace ddraw

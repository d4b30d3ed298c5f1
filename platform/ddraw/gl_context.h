// The one OpenGL context of the process. It lives on a hidden SDL window, so surfaces and
// drawing work with no visible window at all; presenting borrows a visible window for a moment.
#pragma once

#include "gl.h"

#include <memory>

struct SDL_Window;

namespace ddraw {

class Device;

class GlContext {
public:
    // The shared context, made on first use; null when there is no display or no OpenGL 3.3.
    static std::shared_ptr<GlContext> Acquire();
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes the hidden window current again (after presenting, or after another context).
    void MakeCurrent();
    // Draws that a device still holds back in its batch must land before any surface is read,
    // written or shown; every surface operation does this first, through a GlScope.
    void FlushPendingDraws();
    void SetPendingDevice(Device* device) { pendingDevice_ = device; }
    Device* PendingDevice() const { return pendingDevice_; }

    // The device whose drawing state GL holds now. Anything else that changes GL state
    // (presenting, blits, read-back, another device) ends that, so the device sets its whole
    // state again before its next draw.
    void InvalidateDeviceState() { stateOwner_ = nullptr; }
    bool HoldsStateOf(const Device* device) const { return stateOwner_ == device; }
    void SetStateOwner(const Device* device) { stateOwner_ = device; }

    bool HasS3tc() const { return s3tc_; }
    SDL_Window* HiddenWindow() const { return hidden_; }
    void* Context() const { return context_; }

    // A framebuffer for reading from or drawing into one level of a texture (blits, read-back).
    GLuint ScratchFramebuffer(int which) const { return scratch_[which]; }

    // What presenting draws with, made on first use.
    struct PresentResources {
        GLuint program = 0;
        GLuint vao = 0;
        GLuint sampler = 0;
        GLint sourceLocation = -1;
    };
    PresentResources& Presenting() { return present_; }

private:
    GlContext() = default;

    SDL_Window* hidden_ = nullptr;
    void* context_ = nullptr;
    bool s3tc_ = false;
    GLuint scratch_[2] = {0, 0};
    PresentResources present_;
    Device* pendingDevice_ = nullptr;
    const Device* stateOwner_ = nullptr;
};

// The protocol of every GL work outside a device's own drawing (surfaces' uploads, read-backs,
// blits, presenting, clears): while it lives, the shared context is current and the draws a
// device still held back in its batch have landed. Work that changes GL's drawing state says so,
// and when it ends the device that held that state sets it again before its next draw.
class GlScope {
public:
    explicit GlScope(GlContext& gl) : gl_(gl)
    {
        gl_.MakeCurrent();
        gl_.FlushPendingDraws();
    }
    ~GlScope()
    {
        if (changesDeviceState_) {
            gl_.MakeCurrent();
            gl_.InvalidateDeviceState();
        }
    }
    GlScope(const GlScope&) = delete;
    GlScope& operator=(const GlScope&) = delete;

    void ChangesDeviceState() { changesDeviceState_ = true; }

private:
    GlContext& gl_;
    bool changesDeviceState_ = false;
};

// Drains the GL error queue; true when it held no error. Tests use it after every case.
bool GlErrorFree();

} // namespace ddraw

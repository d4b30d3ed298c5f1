// Textured quads drawn through the Direct3D device, one DrawPrimitive each, and the same quads
// drawn with plain OpenGL in one call in the same run and the same context: 10,000 quads of
// 8 x 8 pixels, and 100,000 tiny quads of one pixel, where the cost of the calls outweighs the
// pixels. Prints the CPU time per frame of each (this process's CPU time, the software
// rasteriser's threads included) and their ratio. Goal: the device costs no more than plain GL.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "BenchFigure.h"

#include <platform/d3d.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Sizes PlainGl's index buffer, so no entry of kCases may have more quads than this.
constexpr int kMostQuads = 100000;
constexpr int kRounds = 3;

// One workload. frames is how many frames each timed round draws and also the divisor that turns
// the round's time into a cost per frame.
struct Case {
    const char* figure;
    int quads;
    float size;
    int frames;
};
constexpr Case kCases[] = {
    {"device / plain GL, 10,000 textured quads", 10000, 8.0f, 30},
    {"device / plain GL, 100,000 tiny quads (CPU-bound)", 100000, 1.0f, 10},
};

// Both paths read this layout, so its fields must stay in step with kFormat and with the attribute
// offsets in PlainGl::Frame: position at 0, diffuse at 16, u at 20, 28 bytes in all.
struct Vertex {
    float x, y, z, rhw;
    DWORD diffuse;
    float u, v;
};
constexpr DWORD kFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Only the difference between two calls means anything. Time spent blocked isn't counted, so this
// is not elapsed time.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Quad {
    float x, y, size;
    DWORD colour;
};

// Corners go bottom left, top left, bottom right, top right, the order a triangle strip needs. A
// quad at (10, 20) of size 8 gives (10, 28), (10, 20), (18, 28), (18, 20). Both paths call this
// for every quad in every frame, so building vertices is charged to each.
void QuadVertices(const Quad& q, Vertex out[4])
{
    out[0] = {q.x, q.y + q.size, 0.5f, 1, q.colour, 0, 1};
    out[1] = {q.x, q.y, 0.5f, 1, q.colour, 0, 0};
    out[2] = {q.x + q.size, q.y + q.size, 0.5f, 1, q.colour, 1, 1};
    out[3] = {q.x + q.size, q.y, 0.5f, 1, q.colour, 1, 0};
}

// Evaluates the call once and returns 1 from the enclosing function on failure, so it fits main
// but not deviceFrame, which returns an HRESULT.
#define CHECK(call)                                                                                                    \
    do {                                                                                                               \
        const HRESULT hr_ = (call);                                                                                    \
        if (FAILED(hr_)) {                                                                                             \
            std::fprintf(stderr, "%s failed: 0x%08X\n", #call, unsigned(hr_));                                         \
            return 1;                                                                                                  \
        }                                                                                                              \
    } while (0)

// The plain OpenGL side of the comparison. It creates no context of its own and draws in whichever
// is current, so Init must wait until the Direct3D device exists. Init makes the objects once and
// Frame reuses them.
struct PlainGl {
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, texture = 0, target = 0, framebuffer = 0;

    bool Init()
    {
        // Maps pixel positions to clip space with whole coordinates on pixel centres, as Direct3D
        // does for transformed vertices: x = 0 gives 0.5 * 2 / 800 - 1 = -0.99875, the middle of
        // the first column. y is not flipped, so y = 0 lands in the first row of the target
        // texture. The 800 and 600 repeat kWidth and kHeight and must change with them.
        const char* vs = "#version 330 core\n"
                         "layout(location = 0) in vec4 a_position;\n"
                         "layout(location = 1) in vec4 a_colour;\n"
                         "layout(location = 3) in vec2 a_uv;\n"
                         "out vec4 v_colour; out vec2 v_uv;\n"
                         "void main() {\n"
                         "  vec2 ndc = (a_position.xy + 0.5) * vec2(2.0 / 800.0, 2.0 / 600.0) - 1.0;\n"
                         "  gl_Position = vec4(ndc, a_position.z * 2.0 - 1.0, 1.0);\n"
                         "  v_colour = a_colour; v_uv = a_uv;\n"
                         "}\n";
        const char* fs = "#version 330 core\n"
                         "uniform sampler2D u_texture;\n"
                         "in vec4 v_colour; in vec2 v_uv; out vec4 o_colour;\n"
                         "void main() { o_colour = texture(u_texture, v_uv) * v_colour; }\n";
        // Compile status is not read here; a shader that failed to compile makes the link fail,
        // which Init reports through ok.
        auto compile = [](GLenum kind, const char* text) {
            GLuint s = glCreateShader(kind);
            glShaderSource(s, 1, &text, nullptr);
            glCompileShader(s);
            return s;
        };
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        std::vector<GLuint> indices;
        // Two triangles per quad, covering what the device's four-vertex strip covers: quad 1 gets
        // 4, 5, 6 and 6, 5, 7. The indices never depend on positions, so one static buffer of
        // 600,000 serves every case.
        for (GLuint q = 0; q < kMostQuads; ++q)
            for (GLuint i : {0u, 1u, 2u, 2u, 1u, 3u})
                indices.push_back(q * 4 + i);
        // The vertex array is already bound, so it records this index buffer; Frame gets it back
        // by binding vao alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
        // Same size and colour as the texture main fills for the device, so both sides sample
        // equal texels.
        std::vector<DWORD> texels(64 * 64, 0xFFC08040);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        // The default minifying filter expects mipmaps, and with only level 0 uploaded the texture
        // would be incomplete. Linear also matches the filter deviceFrame sets.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        // Only storage is allocated; the contents are undefined until Frame clears them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        return ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // The device draws in the same context between calls, so each piece of state this drawing
    // relies on is set again instead of being assumed from Init. vertices is the caller's scratch
    // buffer, kept between frames so that it is not allocated each time.
    void Frame(const std::vector<Quad>& quads, std::vector<Vertex>& vertices)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        vertices.resize(quads.size() * 4);
        for (size_t i = 0; i < quads.size(); ++i)
            QuadVertices(quads[i], &vertices[i * 4]);
        glUseProgram(program);
        glBindVertexArray(vao);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        // A sampler object left bound to unit 0 would override the filter set on the texture
        // itself.
        glBindSampler(0, 0);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Giving the buffer a new store each frame lets the driver avoid waiting on the old one.
        // It has to precede the draw, and vbo must be bound when the attribute pointers are set,
        // since they capture that buffer.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        // A DWORD colour 0xAARRGGBB lies in little-endian memory as B, G, R, A; GL_BGRA puts the
        // channels back in order, and normalising maps 0..255 to 0..1.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, diffuse)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
        glDrawElements(GL_TRIANGLES, GLsizei(quads.size() * 6), GL_UNSIGNED_INT, nullptr);
        // Waits for the drawing to complete, so its cost falls inside the timed interval.
        // deviceFrame ends the same way.
        glFinish();
    }
};

} // namespace

int main()
{
    IDirectDraw* directDraw = nullptr;
    CHECK(DirectDrawCreate(nullptr, &directDraw, nullptr));
    IDirectDraw4* dd = nullptr;
    CHECK(directDraw->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&dd)));
    CHECK(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = kWidth;
    desc.dwHeight = kHeight;
    // DDSCAPS_3DDEVICE is what lets CreateDevice below take this surface as its render target.
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    IDirectDrawSurface4* backBuffer = nullptr;
    CHECK(dd->CreateSurface(&desc, &backBuffer, nullptr));
    IDirect3D3* d3d = nullptr;
    CHECK(dd->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&d3d)));
    IDirect3DDevice3* device = nullptr;
    CHECK(d3d->CreateDevice(IID_IDirect3DHALDevice, backBuffer, &device, nullptr));
    IDirect3DViewport3* viewport = nullptr;
    CHECK(d3d->CreateViewport(&viewport, nullptr));
    // The viewport must belong to the device before SetViewport2 and SetCurrentViewport can
    // succeed.
    CHECK(device->AddViewport(viewport));
    D3DVIEWPORT2 vp{sizeof(D3DVIEWPORT2), 0, 0, kWidth, kHeight, -1, 1, 2, 2, 0, 1};
    CHECK(viewport->SetViewport2(&vp));
    CHECK(device->SetCurrentViewport(viewport));

    DDSURFACEDESC2 tex{};
    tex.dwSize = sizeof tex;
    tex.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    tex.dwWidth = tex.dwHeight = 64;
    tex.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    tex.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    tex.ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
    tex.ddpfPixelFormat.dwRGBBitCount = 32;
    tex.ddpfPixelFormat.dwRBitMask = 0xFF0000;
    tex.ddpfPixelFormat.dwGBitMask = 0xFF00;
    tex.ddpfPixelFormat.dwBBitMask = 0xFF;
    tex.ddpfPixelFormat.dwRGBAlphaBitMask = 0xFF000000;
    IDirectDrawSurface4* textureSurface = nullptr;
    CHECK(dd->CreateSurface(&tex, &textureSurface, nullptr));
    DDSURFACEDESC2 locked{};
    locked.dwSize = sizeof locked;
    CHECK(textureSurface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
    // Rows are stepped by lPitch, which may be larger than the 64 * 4 = 256 bytes of texels in a
    // row.
    for (DWORD y = 0; y < 64; ++y)
        std::fill_n(reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.lpSurface) + y * locked.lPitch), 64,
                    0xFFC08040u);
    CHECK(textureSurface->Unlock(nullptr));
    IDirect3DTexture2* texture = nullptr;
    CHECK(textureSurface->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&texture)));

    PlainGl plain;
    if (!plain.Init()) {
        std::fprintf(stderr, "plain GL set-up failed\n");
        return 1;
    }
    std::vector<Vertex> scratch;

    std::vector<Quad> quads;
    // Draws the current quads through the device. quads is captured by reference, so each case's
    // refill is seen without rebuilding the lambda. The first failing draw ends the frame and its
    // code goes back to CHECK in main.
    auto deviceFrame = [&]() -> HRESULT {
        D3DRECT all{0, 0, kWidth, kHeight};
        viewport->Clear2(1, &all, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
        device->BeginScene();
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
        // With the stage's default modulate operation this gives texture times vertex colour, the
        // same product as the fragment shader in PlainGl.
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        Vertex v[4];
        for (const Quad& q : quads) {
            QuadVertices(q, v);
            const HRESULT hr = device->DrawPrimitive(D3DPT_TRIANGLESTRIP, kFormat, v, 4, D3DDP_WAIT);
            if (FAILED(hr))
                return hr;
        }
        const HRESULT hr = device->EndScene();
        glFinish();
        return hr;
    };

    for (const Case& c : kCases) {
        // Reseeding for each case makes the quads repeat from run to run and independent of the
        // cases before.
        std::mt19937 random(7);
        // Subtracting the size keeps quads wholly on the target: at 8 pixels, x runs from 0 to
        // 792, so no work is lost to clipping.
        std::uniform_real_distribution<float> x(0, kWidth - c.size), y(0, kHeight - c.size);
        quads.resize(c.quads);
        for (Quad& q : quads)
            q = {x(random), y(random), c.size, 0xFF000000u | DWORD(random() & 0xFFFFFF)};
        CHECK(deviceFrame()); // warm-up: programs built, buffers sized
        // Also grows scratch to this case's size before timing begins.
        plain.Frame(quads, scratch);
        // Index 0 is the device, 1 plain GL. The lowest round counts, as other load on the machine
        // can only add time, and the two sides alternate so that slow drift touches both.
        double best[2] = {1e9, 1e9};
        for (int round = 0; round < kRounds; ++round) {
            double start = CpuSeconds();
            for (int f = 0; f < c.frames; ++f)
                CHECK(deviceFrame());
            best[0] = std::min(best[0], (CpuSeconds() - start) / c.frames);
            start = CpuSeconds();
            for (int f = 0; f < c.frames; ++f)
                plain.Frame(quads, scratch);
            best[1] = std::min(best[1], (CpuSeconds() - start) / c.frames);
        }
        std::printf("%d textured quads of %g x %g pixels per frame\n", c.quads, c.size, c.size);
        std::printf("device:   %.3f ms CPU per frame\n", best[0] * 1e3);
        std::printf("plain GL: %.3f ms CPU per frame\n", best[1] * 1e3);
        std::printf("ratio:    %.2f (goal: at most 1.00)\n", best[0] / best[1]);
        // The verdict compares the unrounded times, so a ratio of 1.004 prints as 1.00 and still
        // counts as missed.
        PrintFigure(c.figure, "<= 1.00", best[0] <= best[1], "%.2f", best[0] / best[1]);
    }

    // Children go before the objects that created them, with the DirectDraw object last.
    texture->Release();
    textureSurface->Release();
    viewport->Release();
    device->Release();
    backBuffer->Release();
    d3d->Release();
    dd->Release();
    directDraw->Release();
    return 0;
}

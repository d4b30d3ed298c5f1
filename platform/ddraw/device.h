// The Direct3D 6 device on OpenGL 3.3. Every render state and texture-stage state starts at its
// documented default. Draw calls with the same state are gathered into one batch and drawn with
// one GL call when the state changes or anything reads, writes or shows a surface.
#pragma once

#include "fixed_function.h"
#include "gl_context.h"
#include "stream_buffer.h"

#include <platform/d3d.h>

#include <memory>
#include <vector>

namespace ddraw {

class Surface;
class Viewport;

// Render states are numbered below 256 (the wrap states end at 135); texture-stage states run to
// D3DTSS_BUMPENVLOFFSET and light states to D3DLIGHTSTATE_COLORVERTEX; 0 names none of them.
constexpr int kRenderStateCount = 256;
constexpr int kStageStateCount = D3DTSS_BUMPENVLOFFSET + 1;
constexpr int kLightStateCount = D3DLIGHTSTATE_COLORVERTEX + 1;

// Geometry from DrawPrimitive, DrawIndexedPrimitive and End goes through Append into the batch,
// and Flush later sets the GL state with ApplyState and draws it all at once. Key turns the states
// and the batch's vertex format into the lookup for a shader program. The batch stores geometry
// but no states, so it has to be flushed before a state it depends on changes, or the gathered
// draws would come out with the new value.
class Device final : public IDirect3DDevice3 {
public:
    Device(std::shared_ptr<GlContext> gl, IDirect3D3* direct3D, Surface& renderTarget);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDirect3DDevice3
    HRESULT STDMETHODCALLTYPE GetCaps(LPD3DDEVICEDESC hardware, LPD3DDEVICEDESC emulation) override;
    HRESULT STDMETHODCALLTYPE GetStats(LPD3DSTATS stats) override;
    HRESULT STDMETHODCALLTYPE AddViewport(LPDIRECT3DVIEWPORT3 viewport) override;
    HRESULT STDMETHODCALLTYPE DeleteViewport(LPDIRECT3DVIEWPORT3 viewport) override;
    HRESULT STDMETHODCALLTYPE NextViewport(LPDIRECT3DVIEWPORT3 reference, LPDIRECT3DVIEWPORT3* viewport,
                                           DWORD flags) override;
    HRESULT STDMETHODCALLTYPE EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) override;
    HRESULT STDMETHODCALLTYPE BeginScene() override;
    HRESULT STDMETHODCALLTYPE EndScene() override;
    HRESULT STDMETHODCALLTYPE GetDirect3D(LPDIRECT3D3* direct3D) override;
    HRESULT STDMETHODCALLTYPE SetCurrentViewport(LPDIRECT3DVIEWPORT3 viewport) override;
    HRESULT STDMETHODCALLTYPE GetCurrentViewport(LPDIRECT3DVIEWPORT3* viewport) override;
    HRESULT STDMETHODCALLTYPE SetRenderTarget(LPDIRECTDRAWSURFACE4 surface, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetRenderTarget(LPDIRECTDRAWSURFACE4* surface) override;
    HRESULT STDMETHODCALLTYPE Begin(D3DPRIMITIVETYPE type, DWORD vertexFormat, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE BeginIndexed(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                                           DWORD vertexCount, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Vertex(LPVOID vertex) override;
    HRESULT STDMETHODCALLTYPE Index(WORD index) override;
    HRESULT STDMETHODCALLTYPE End(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value) override;
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT STDMETHODCALLTYPE GetLightState(D3DLIGHTSTATETYPE state, LPDWORD value) override;
    HRESULT STDMETHODCALLTYPE SetLightState(D3DLIGHTSTATETYPE state, DWORD value) override;
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override;
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override;
    HRESULT STDMETHODCALLTYPE MultiplyTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                                            DWORD vertexCount, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                                                   DWORD vertexCount, LPWORD indices, DWORD indexCount,
                                                   DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetClipStatus(LPD3DCLIPSTATUS status) override;
    HRESULT STDMETHODCALLTYPE GetClipStatus(LPD3DCLIPSTATUS status) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD vertexFormat,
                                                   LPD3DDRAWPRIMITIVESTRIDEDDATA data, DWORD vertexCount,
                                                   DWORD flags) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD vertexFormat,
                                                          LPD3DDRAWPRIMITIVESTRIDEDDATA data, DWORD vertexCount,
                                                          LPWORD indices, DWORD indexCount, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER buffer, DWORD startVertex,
                                              DWORD vertexCount, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER buffer,
                                                     LPWORD indices, DWORD indexCount, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE ComputeSphereVisibility(LPD3DVECTOR centers, LPD3DVALUE radii, DWORD sphereCount,
                                                      DWORD flags, LPDWORD returnValues) override;
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD stage, LPDIRECT3DTEXTURE2* texture) override;
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD stage, LPDIRECT3DTEXTURE2 texture) override;
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, LPDWORD value) override;
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT STDMETHODCALLTYPE ValidateDevice(LPDWORD passes) override;

    // Draws the gathered batch now.
    void Flush();
    // From the viewports.
    HRESULT ViewportChanging(Viewport& viewport, const D3DVIEWPORT2& data);
    HRESULT Clear(Viewport& viewport, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z,
                  DWORD stencil);

private:
    // Private, so a device cannot be placed on the stack or deleted from outside; its life is
    // ruled by the reference count, which starts at one for the creator.
    ~Device();
    HRESULT Usable() const;
    // Null indices mean the vertices are taken in order; otherwise each index must be below
    // vertexCount. The checks come before the batch is touched, so a rejected call leaves it as it
    // was.
    HRESULT Append(D3DPRIMITIVETYPE type, DWORD vertexFormat, const void* vertices, DWORD vertexCount,
                   const WORD* indices, DWORD indexCount);
    void StateChanged();
    // Needs the GL context current and batchFormat_ set, as the program is chosen from both the
    // states and that format.
    void ApplyState();
    D3DVIEWPORT2 ViewportData() const;
    ProgramKey Key() const;

    ULONG refs_ = 1;
    std::shared_ptr<GlContext> gl_;
    IDirect3D3* direct3D_;
    // ApplyState and Flush use it without a null test, so it must be set whenever a batch with
    // indices is drawn.
    Surface* target_;
    std::vector<Viewport*> viewports_; // each holds one reference
    Viewport* current_ = nullptr;
    bool inScene_ = false;

    // Each value sits at its own D3D state number. ApplyState and Key read the values at flush
    // time, not when the draw was gathered.
    DWORD renderStates_[kRenderStateCount];
    DWORD stageStates_[kStages][kStageStateCount];
    DWORD lightStates_[kLightStateCount];
    // Null means no texture: ApplyState then binds 0 and Key marks the stage untextured.
    Surface* textures_[kStages] = {};
    D3DMATRIX world_, view_, projection_;

    // The batch: vertices in their own format, and triangle-, line- or point-list indices.
    DWORD batchFormat_ = 0;
    // Strips and fans are rewritten as lists, so only three modes occur and a strip can share a
    // batch with a list.
    GLenum batchMode_ = GL_TRIANGLES;
    std::vector<unsigned char> batchVertices_;
    // Wider than the caller's WORD indices because each is shifted by the vertices already
    // gathered, which can pass 65535.
    std::vector<GLuint> batchIndices_;
    // Counts vertices, not bytes; its value before a draw is added is the offset for that draw's
    // indices.
    GLuint batchVertexCount_ = 0;

    // Begin/Vertex/End.
    D3DPRIMITIVETYPE immediateType_ = D3DPT_TRIANGLELIST;
    DWORD immediateFormat_ = 0;
    bool immediate_ = false;
    // Set by BeginIndexed and nulled by Begin. While a primitive is open, non-null makes Index
    // legal and Vertex an error, and null the reverse. It points into the caller's memory, which
    // must stay valid until End reads it.
    const unsigned char* immediateVertices_ = nullptr;
    DWORD immediateVertexCount_ = 0;
    std::vector<unsigned char> immediateData_;
    std::vector<WORD> immediateIndices_;

    // GL side.
    GLuint vao_ = 0;
    StreamBuffer vertexStream_;
    StreamBuffer indexStream_;
    GLuint samplers_[kStages] = {};
    // Kept per stage because sampler objects hold their settings by themselves, so a stage whose
    // states did not change needs no refill.
    bool samplerDirty_[kStages];
    bool stateDirty_ = true;
    // The vertex format the current program was chosen for; a different batchFormat_ makes
    // ApplyState run in full even when no state changed.
    DWORD appliedFormat_ = 0;
    // Null when the cache gave no program for the key; Flush then drops the batch without drawing.
    const FixedFunctionProgram* program_ = nullptr;
    ProgramCache programs_;
};

} // namespace ddraw

// The framework's application object: it owns the window and the DirectDraw objects, creates
// and destroys the device, runs the frame loop with its clock and recovers lost surfaces. It is
// at the same time the device that all drawing code calls: every IDirect3DDevice3 method
// forwards to the real HAL device, recovers once when a call fails, and records the render and
// texture-stage states that a drawing step changes so that they can be put back.
#pragma once

#include <platform/d3d.h>
#include <platform/win32.h>

#include <cstdint>

class CDX6App : public IDirect3DDevice3 {
public:
    CDX6App();
    virtual ~CDX6App();

    // ---- IDirect3DDevice3, forwarded to realDevice ----
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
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
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                                   LPDWORD value) override;
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT STDMETHODCALLTYPE ValidateDevice(LPDWORD passes) override;

    // ---- Hooks for the derived application, in the order the framework calls them ----
    virtual HRESULT OneTimeSceneInit();
    virtual HRESULT InitDeviceObjects();
    virtual HRESULT RestoreDeviceObjects();
    virtual HRESULT DeleteDeviceObjects();
    virtual HRESULT FinalCleanup();
    virtual HRESULT ProcessFrame();
    virtual LRESULT MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The whole life of the window and the device; returns once everything is released.
    void Run(HINSTANCE instance);
    HRESULT UpdateFrameClock();
    HRESULT PresentFrame();
    HRESULT RestoreDevice();
    // Makes target the render target and the viewport its area (the whole target without one).
    HRESULT SetRenderSurface(IDirectDrawSurface4* target, const RECT* area);
    HRESULT CreateDevice();
    HRESULT DestroyDevice();
    static HRESULT EnumZBufferFormatsCallback(DDPIXELFORMAT* candidate, void* context);
    static LRESULT CALLBACK DX6AppWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Recording of the states a drawing step changes, and their restoring at its end.
    void BeginStateRecording();
    void EndStateRecording();
    void RestoreRenderStates();
    void RestoreTextureStageStates();

    // The framework window's class; the self-test program registers a class of the same name.
    static constexpr const char* kWindowClass = "DX6APP";
    static constexpr int kRenderStates = 256;
    static constexpr int kStages = 8;
    static constexpr int kStageStateTypes = 100;

    struct StageStateLink {
        std::int32_t stage;
        std::int32_t type;
    };

    HINSTANCE hInstance;
    HWND hWnd;
    bool quitRequested;
    bool errorFlag;
    bool deviceReady;
    bool fullScreen;
    IDirectDraw* directDraw;
    IDirectDraw4* directDraw4;
    IDirectDrawSurface4* primarySurface;
    IDirectDrawSurface4* backBuffer;
    IDirectDrawSurface4* zBuffer;
    IDirect3D3* direct3D;
    IDirect3DDevice3* device;
    IDirect3DDevice3* realDevice;
    IDirect3DViewport3* viewport;
    std::int32_t mouseX;
    std::int32_t mouseY;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bitsPerPixel;
    std::uint32_t stencilBits;
    RECT windowRect;
    std::int64_t counterFrequency;
    std::uint32_t lastTickMs;
    std::int64_t lastCounter;
    double currentTimeMs;
    double frameTimeMs;
    bool active;
    bool clockStarted;

    bool recordingRenderStates;
    bool renderStateMarked[kRenderStates];
    std::uint32_t renderStateSaved[kRenderStates];
    std::int32_t renderStateNext[kRenderStates];
    std::int32_t renderStateHead;
    bool recordingStageStates;
    std::uint32_t stageStateMarked[kStages][kStageStateTypes];
    std::uint32_t stageStateSaved[kStages][kStageStateTypes];
    StageStateLink stageStateNext[kStages][kStageStateTypes];
    StageStateLink stageStateHead;

private:
    void RunFrameLoop();
    // Calls the real device; on a failure restores the surfaces and the device objects and
    // calls it once more.
    template <class Call>
    HRESULT ForwardWithRecovery(Call call);
};

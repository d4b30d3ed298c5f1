// The application object as the device: every IDirect3DDevice3 method goes to the real HAL
// device. A failing call, whatever its code, restores the surfaces and the device objects and is
// then made once more; the caller sees 0 for any success of the first call.
#include <framework/CDX6App.h>

// call is a lambda that reads realDevice each time it runs, so the second attempt uses whatever
// device the member holds after RestoreDevice. A first attempt that returns 1 gives the caller 0,
// while a second attempt that returns 1 gives 1.
template <class Call>
HRESULT CDX6App::ForwardWithRecovery(Call call)
{
    if (call() >= 0)
        return S_OK;
    // When the restoration fails, its code replaces that of the failed call, and the call is not
    // repeated.
    const HRESULT recovered = RestoreDevice();
    if (recovered < 0)
        return recovered;
    // The second result goes back unchanged, and a failure here starts no further restoration.
    return call();
}

// Reference counting and interface queries belong to the real device: releasing the wrapper
// releases the real device.
HRESULT CDX6App::QueryInterface(REFIID riid, void** object) { return realDevice->QueryInterface(riid, object); }
ULONG CDX6App::AddRef() { return realDevice->AddRef(); }
// Only the real device's count changes. The members keep their pointers, so DestroyDevice clears
// them itself after calling this.
ULONG CDX6App::Release() { return realDevice->Release(); }

// Queries take the recovery path too: a failure caused by the arguments alone still restores the
// device, and the caller then sees the code of the second attempt.
HRESULT CDX6App::GetCaps(LPD3DDEVICEDESC hardware, LPD3DDEVICEDESC emulation)
{
    return ForwardWithRecovery([&] { return realDevice->GetCaps(hardware, emulation); });
}

HRESULT CDX6App::GetStats(LPD3DSTATS stats)
{
    return ForwardWithRecovery([&] { return realDevice->GetStats(stats); });
}

// The parameter hides the member of the same name, so the viewport added is the caller's.
// CreateDevice passes the member itself.
HRESULT CDX6App::AddViewport(LPDIRECT3DVIEWPORT3 viewport)
{
    return ForwardWithRecovery([&] { return realDevice->AddViewport(viewport); });
}

HRESULT CDX6App::DeleteViewport(LPDIRECT3DVIEWPORT3 viewport)
{
    return ForwardWithRecovery([&] { return realDevice->DeleteViewport(viewport); });
}

HRESULT CDX6App::NextViewport(LPDIRECT3DVIEWPORT3 reference, LPDIRECT3DVIEWPORT3* viewport, DWORD flags)
{
    return ForwardWithRecovery([&] { return realDevice->NextViewport(reference, viewport, flags); });
}

// A second attempt enumerates from the beginning, so the callback may meet formats it has already
// been given.
HRESULT CDX6App::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context)
{
    return ForwardWithRecovery([&] { return realDevice->EnumTextureFormats(callback, context); });
}

HRESULT CDX6App::BeginScene()
{
    return ForwardWithRecovery([&] { return realDevice->BeginScene(); });
}

// Only EndScene itself is repeated after a restoration; the draws made earlier in the scene are
// not sent again.
HRESULT CDX6App::EndScene()
{
    return ForwardWithRecovery([&] { return realDevice->EndScene(); });
}

// The parameter hides the member direct3D. The caller receives the real device's own Direct3D
// object, not the wrapper, so materials created through it come back unwrapped.
HRESULT CDX6App::GetDirect3D(LPDIRECT3D3* direct3D)
{
    return ForwardWithRecovery([&] { return realDevice->GetDirect3D(direct3D); });
}

HRESULT CDX6App::SetCurrentViewport(LPDIRECT3DVIEWPORT3 viewport)
{
    return ForwardWithRecovery([&] { return realDevice->SetCurrentViewport(viewport); });
}

// By the COM rule the returned viewport carries a new reference, which the caller must release.
HRESULT CDX6App::GetCurrentViewport(LPDIRECT3DVIEWPORT3* viewport)
{
    return ForwardWithRecovery([&] { return realDevice->GetCurrentViewport(viewport); });
}

HRESULT CDX6App::SetRenderTarget(LPDIRECTDRAWSURFACE4 surface, DWORD flags)
{
    return ForwardWithRecovery([&] { return realDevice->SetRenderTarget(surface, flags); });
}

HRESULT CDX6App::GetRenderTarget(LPDIRECTDRAWSURFACE4* surface)
{
    return ForwardWithRecovery([&] { return realDevice->GetRenderTarget(surface); });
}

// Begin, Vertex, Index and End are recovered one call at a time: a failing Vertex is repeated
// alone, without the vertices sent before it.
HRESULT CDX6App::Begin(D3DPRIMITIVETYPE type, DWORD vertexFormat, DWORD flags)
{
    return ForwardWithRecovery([&] { return realDevice->Begin(type, vertexFormat, flags); });
}

HRESULT CDX6App::BeginIndexed(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount, DWORD flags)
{
    return ForwardWithRecovery([&] { return realDevice->BeginIndexed(type, vertexFormat, vertices, vertexCount, flags); });
}

HRESULT CDX6App::Vertex(LPVOID vertex)
{
    return ForwardWithRecovery([&] { return realDevice->Vertex(vertex); });
}

HRESULT CDX6App::Index(WORD index)
{
    return ForwardWithRecovery([&] { return realDevice->Index(index); });
}

HRESULT CDX6App::End(DWORD flags)
{
    return ForwardWithRecovery([&] { return realDevice->End(flags); });
}

// Returns the state's present value, also during a recording; the saved old value stays in
// renderStateSaved.
HRESULT CDX6App::GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value)
{
    return ForwardWithRecovery([&] { return realDevice->GetRenderState(state, value); });
}

// The saves form a linked list threaded through arrays indexed by state. After changes to states
// 7, 27 and 7 again, the head is 27, the entry for 27 leads to 7, and the entry for 7 holds -1,
// the end. A state at or above kRenderStates is set without being saved.
HRESULT CDX6App::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // Only the first change of a state within a recording saves its old value.
    if (recordingRenderStates && state < DWORD(kRenderStates) && !renderStateMarked[state]) {
        // The old value has to be read before the new one is set. The read goes straight to the
        // real device, so it starts no recovery.
        realDevice->GetRenderState(state, reinterpret_cast<LPDWORD>(&renderStateSaved[state]));
        renderStateMarked[state] = true;
        // The old head must be stored before the head moves; the other way round the entry would
        // point at itself and the restoring walk would never end.
        renderStateNext[state] = renderStateHead;
        renderStateHead = static_cast<std::int32_t>(state);
    }
    return ForwardWithRecovery([&] { return realDevice->SetRenderState(state, value); });
}

HRESULT CDX6App::GetLightState(D3DLIGHTSTATETYPE state, LPDWORD value)
{
    return ForwardWithRecovery([&] { return realDevice->GetLightState(state, value); });
}

// Light states are not recorded, so EndStateRecording leaves them as last set.
HRESULT CDX6App::SetLightState(D3DLIGHTSTATETYPE state, DWORD value)
{
    return ForwardWithRecovery([&] { return realDevice->SetLightState(state, value); });
}

// Transforms are not recorded either; a drawing step that changes one has to put it back itself.
HRESULT CDX6App::SetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix)
{
    return ForwardWithRecovery([&] { return realDevice->SetTransform(state, matrix); });
}

HRESULT CDX6App::GetTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix)
{
    return ForwardWithRecovery([&] { return realDevice->GetTransform(state, matrix); });
}

// The second attempt multiplies the matrix that the device holds after the restoration, which need
// not be the one the first attempt met.
HRESULT CDX6App::MultiplyTransform(D3DTRANSFORMSTATETYPE state, LPD3DMATRIX matrix)
{
    return ForwardWithRecovery([&] { return realDevice->MultiplyTransform(state, matrix); });
}

// Both attempts read the caller's vertices, so the whole draw is submitted again with the same
// arguments.
HRESULT CDX6App::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount, DWORD flags)
{
    return ForwardWithRecovery([&] { return realDevice->DrawPrimitive(type, vertexFormat, vertices, vertexCount, flags); });
}

HRESULT CDX6App::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices, DWORD vertexCount, LPWORD indices, DWORD indexCount, DWORD flags)
{
    return ForwardWithRecovery([&] { return realDevice->DrawIndexedPrimitive(type, vertexFormat, vertices, vertexCount, indices, indexCount, flags); });
}

HRESULT CDX6App::SetClipStatus(LPD3DCLIPSTATUS status)
{
    return ForwardWithRecovery([&] { return realDevice->SetClipStatus(status); });
}

HRESULT CDX6App::GetClipStatus(LPD3DCLIPSTATUS status)
{
    return ForwardWithRecovery([&] { return realDevice->GetClipStatus(status); });
}

HRESULT CDX6App::DrawPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPD3DDRAWPRIMITIVESTRIDEDDATA data, DWORD vertexCount, DWORD flags)
{
    return ForwardWithRecovery([&] { return realDevice->DrawPrimitiveStrided(type, vertexFormat, data, vertexCount, flags); });
}

HRESULT CDX6App::DrawIndexedPrimitiveStrided(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPD3DDRAWPRIMITIVESTRIDEDDATA data, DWORD vertexCount, LPWORD indices, DWORD indexCount, DWORD flags)
{
    return ForwardWithRecovery([&] { return realDevice->DrawIndexedPrimitiveStrided(type, vertexFormat, data, vertexCount, indices, indexCount, flags); });
}

// The same buffer pointer serves both attempts, so it has to stay valid through RestoreDevice.
HRESULT CDX6App::DrawPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER buffer, DWORD startVertex, DWORD vertexCount, DWORD flags)
{
    return ForwardWithRecovery([&] { return realDevice->DrawPrimitiveVB(type, buffer, startVertex, vertexCount, flags); });
}

HRESULT CDX6App::DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, LPDIRECT3DVERTEXBUFFER buffer, LPWORD indices, DWORD indexCount, DWORD flags)
{
    return ForwardWithRecovery([&] { return realDevice->DrawIndexedPrimitiveVB(type, buffer, indices, indexCount, flags); });
}

HRESULT CDX6App::ComputeSphereVisibility(LPD3DVECTOR centers, LPD3DVALUE radii, DWORD sphereCount, DWORD flags, LPDWORD returnValues)
{
    return ForwardWithRecovery([&] { return realDevice->ComputeSphereVisibility(centers, radii, sphereCount, flags, returnValues); });
}

HRESULT CDX6App::GetTexture(DWORD stage, LPDIRECT3DTEXTURE2* texture)
{
    return ForwardWithRecovery([&] { return realDevice->GetTexture(stage, texture); });
}

// Texture bindings are outside the recording: EndStateRecording puts back the stage states but
// leaves the last texture set.
HRESULT CDX6App::SetTexture(DWORD stage, LPDIRECT3DTEXTURE2 texture)
{
    return ForwardWithRecovery([&] { return realDevice->SetTexture(stage, texture); });
}

HRESULT CDX6App::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, LPDWORD value)
{
    return ForwardWithRecovery([&] { return realDevice->GetTextureStageState(stage, type, value); });
}

// Works like SetRenderState, but an entry needs two indices. After changes to stage 0 type 1 and
// then stage 1 type 4, the head is {1, 4}, its entry leads to {0, 1}, and that one holds {-1, -1},
// the end. A stage or type outside the arrays is set without being saved.
HRESULT CDX6App::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (recordingStageStates && stage < DWORD(kStages) && type < DWORD(kStageStateTypes) &&
        stageStateMarked[stage][type] == 0) {
        // Read before the set below, or the new value would be saved as the old one.
        realDevice->GetTextureStageState(stage, type, reinterpret_cast<LPDWORD>(&stageStateSaved[stage][type]));
        stageStateMarked[stage][type] = 1;
        stageStateNext[stage][type] = stageStateHead;
        stageStateHead = {static_cast<std::int32_t>(stage), static_cast<std::int32_t>(type)};
    }
    return ForwardWithRecovery([&] { return realDevice->SetTextureStageState(stage, type, value); });
}

// A failure can simply mean that the card cannot draw with the current texture stages. That answer
// too triggers a restoration, and the question is then asked again.
HRESULT CDX6App::ValidateDevice(LPDWORD passes)
{
    return ForwardWithRecovery([&] { return realDevice->ValidateDevice(passes); });
}

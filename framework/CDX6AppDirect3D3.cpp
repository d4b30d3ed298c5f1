/*
 * Passes Direct3D calls to the real object and steps in at only two points. CreateMaterial puts a
 * wrapper around each new material, and Release ends this wrapper along with one reference to the
 * real object. Viewports, lights, vertex buffers and devices come back as the real object made
 * them.
 */
#include <framework/CDX6AppDirect3D3.h>
#include <framework/CDX6AppDirect3DMaterial3.h>

#include <new>

// The interface returned belongs to the real object, so calls made through it bypass this wrapper.
HRESULT CDX6AppDirect3D3::QueryInterface(REFIID riid, void** object)
{
    return realDirect3D->QueryInterface(riid, object);
}

ULONG CDX6AppDirect3D3::AddRef() { return realDirect3D->AddRef(); }

ULONG CDX6AppDirect3D3::Release()
{
    // The pointer is copied first because the member is gone once the wrapper deletes itself. The
    // count returned is the real object's and may be above 0.
    IDirect3D3* real = realDirect3D;
    delete this;
    return real->Release();
}

HRESULT CDX6AppDirect3D3::EnumDevices(LPD3DENUMDEVICESCALLBACK callback, LPVOID context)
{
    return realDirect3D->EnumDevices(callback, context);
}

HRESULT CDX6AppDirect3D3::CreateLight(LPDIRECT3DLIGHT* light, IUnknown* outer)
{
    return realDirect3D->CreateLight(light, outer);
}

// When memory for the wrapper runs out, the result is still the real call's success code while the
// material is null, so a caller has to check the pointer as well.
HRESULT CDX6AppDirect3D3::CreateMaterial(LPDIRECT3DMATERIAL3* material, IUnknown* outer)
{
    IDirect3DMaterial3* real = nullptr;
    const HRESULT result = realDirect3D->CreateMaterial(&real, outer);
    IDirect3DMaterial3* wrapper = nullptr;
    if (result >= 0 && real) {
        wrapper = new (std::nothrow) CDX6AppDirect3DMaterial3(real);
        // Without a wrapper the caller gets nothing to release, so the material goes now.
        if (!wrapper)
            real->Release();
    }
    *material = wrapper;
    return result;
}

HRESULT CDX6AppDirect3D3::CreateViewport(LPDIRECT3DVIEWPORT3* viewport, IUnknown* outer)
{
    return realDirect3D->CreateViewport(viewport, outer);
}

HRESULT CDX6AppDirect3D3::FindDevice(LPD3DFINDDEVICESEARCH search, LPD3DFINDDEVICERESULT result)
{
    return realDirect3D->FindDevice(search, result);
}

// Hands out the real device; CDX6App keeps it in realDevice and puts itself in front of it.
HRESULT CDX6AppDirect3D3::CreateDevice(REFCLSID deviceGuid, LPDIRECTDRAWSURFACE4 renderTarget,
                                       LPDIRECT3DDEVICE3* device, IUnknown* outer)
{
    return realDirect3D->CreateDevice(deviceGuid, renderTarget, device, outer);
}

HRESULT CDX6AppDirect3D3::CreateVertexBuffer(LPD3DVERTEXBUFFERDESC desc, LPDIRECT3DVERTEXBUFFER* buffer,
                                             DWORD flags, IUnknown* outer)
{
    return realDirect3D->CreateVertexBuffer(desc, buffer, flags, outer);
}

HRESULT CDX6AppDirect3D3::EnumZBufferFormats(REFCLSID deviceGuid, LPD3DENUMPIXELFORMATSCALLBACK callback,
                                             LPVOID context)
{
    return realDirect3D->EnumZBufferFormats(deviceGuid, callback, context);
}

HRESULT CDX6AppDirect3D3::EvictManagedTextures() { return realDirect3D->EvictManagedTextures(); }

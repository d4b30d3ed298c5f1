/*
 * Passes material calls to the real material, exchanging the application object for its real
 * device when a handle is requested.
 */
#include <framework/CDX6AppDirect3DMaterial3.h>

#include <framework/CDX6App.h>

HRESULT CDX6AppDirect3DMaterial3::QueryInterface(REFIID riid, void** object)
{
    return realMaterial->QueryInterface(riid, object);
}

ULONG CDX6AppDirect3DMaterial3::AddRef() { return realMaterial->AddRef(); }

ULONG CDX6AppDirect3DMaterial3::Release()
{
    // Copied before the delete, which takes the member with it.
    IDirect3DMaterial3* real = realMaterial;
    delete this;
    return real->Release();
}

HRESULT CDX6AppDirect3DMaterial3::SetMaterial(LPD3DMATERIAL material) { return realMaterial->SetMaterial(material); }

HRESULT CDX6AppDirect3DMaterial3::GetMaterial(LPD3DMATERIAL material) { return realMaterial->GetMaterial(material); }

HRESULT CDX6AppDirect3DMaterial3::GetHandle(LPDIRECT3DDEVICE3 device, LPD3DMATERIALHANDLE handle)
{
    // The cast is unchecked: device must be a CDX6App, since any other device would be misread
    // here.
    return realMaterial->GetHandle(static_cast<CDX6App*>(device)->realDevice, handle);
}

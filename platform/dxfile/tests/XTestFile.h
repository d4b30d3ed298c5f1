// Opens .X bytes through the file API for the tests, releasing everything at the end.
#pragma once

#include <platform/dxfile.h>
#include <platform/rmxftmpl.h>
#include <testing/XFixtures.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Feeds .X data held in memory through the file API: the constructor creates the file object,
// registers templates and opens an enumerator, and All drains that into a vector whose pointers
// the caller releases, for instance with ReleaseAll. All calls through enumObject, so it needs a
// successful openResult, which stays E_FAIL when no file object could be created.
struct XSession {
    IDirectXFile* file = nullptr;
    IDirectXFileEnumObject* enumObject = nullptr;
    HRESULT openResult = E_FAIL;
    std::string bytes;

    explicit XSession(std::string data, bool standardTemplates = true) : bytes(std::move(data))
    {
        if (FAILED(DirectXFileCreate(&file)))
            return;
        if (standardTemplates)
            file->RegisterTemplates(const_cast<char*>(D3DRM_XTEMPLATES), D3DRM_XTEMPLATE_BYTES);
        // The descriptor points into the member bytes, not the moved-from parameter, so the buffer
        // outlives enumObject, which the destructor releases before the members go.
        DXFILELOADMEMORY memory{bytes.data(), static_cast<DWORD>(bytes.size())};
        openResult = file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &enumObject);
    }
    ~XSession()
    {
        if (enumObject)
            enumObject->Release();
        if (file)
            file->Release();
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Every top-level object until the enumeration fails; last gets that failure.
    std::vector<IDirectXFileData*> All(HRESULT* last = nullptr)
    {
        std::vector<IDirectXFileData*> out;
        IDirectXFileData* data = nullptr;
        HRESULT hr;
        while (SUCCEEDED(hr = enumObject->GetNextDataObject(&data)))
            out.push_back(data);
        if (last)
            *last = hr;
        return out;
    }
};

inline std::string NameOf(IDirectXFileObject* object)
{
    // Zero-filled, so an object for which GetName writes nothing gives an empty string.
    char name[256] = {};
    DWORD size = sizeof(name);
    object->GetName(name, &size);
    return name;
}

inline void ReleaseAll(std::vector<IDirectXFileData*>& objects)
{
    for (IDirectXFileData* o : objects)
        o->Release();
    // Emptying the vector keeps a second call from releasing the same pointers again.
    objects.clear();
}

// Children of a data object, each released by the caller.
inline std::vector<IDirectXFileObject*> ChildrenOf(IDirectXFileData* data)
{
    std::vector<IDirectXFileObject*> out;
    IDirectXFileObject* child = nullptr;
    while (SUCCEEDED(data->GetNextObject(&child)))
        out.push_back(child);
    return out;
}

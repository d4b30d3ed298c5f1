// The .X file API: parses DirectX .X files (text, binary and MSZIP-compressed, 32- or 64-bit
// floats) held in memory into data objects with their template types, names, packed data,
// nested objects and references.
//
// How GetData packs an object's members: with no member name it gives the whole object, every
// member in template order, nested template members inline, arrays inline, with no padding
// between members:
//   WORD, SWORD                  2 bytes
//   DWORD, SDWORD                4 bytes
//   CHAR, UCHAR                  1 byte
//   FLOAT                        a 32-bit float, whatever the file's float size
//   DOUBLE                       a 64-bit double
//   STRING (LPSTR), CSTRING,     a pointer-sized char* (8 bytes in a 64-bit build, 4 in a
//   UNICODE                      32-bit one) to NUL-terminated text owned by the object and
//                                valid while the object is held
// Members therefore need not be aligned: readers copy them out with memcpy. With a member name
// GetData gives that top-level member alone, packed the same way.
#pragma once

#include <platform/com.h>

using DXFILEFORMAT = DWORD;
constexpr DXFILEFORMAT DXFILEFORMAT_BINARY = 0;
constexpr DXFILEFORMAT DXFILEFORMAT_TEXT = 1;
constexpr DXFILEFORMAT DXFILEFORMAT_COMPRESSED = 2;

using DXFILELOADOPTIONS = DWORD;
constexpr DXFILELOADOPTIONS DXFILELOAD_FROMFILE = 0;
constexpr DXFILELOADOPTIONS DXFILELOAD_FROMRESOURCE = 1;
constexpr DXFILELOADOPTIONS DXFILELOAD_FROMMEMORY = 2;
constexpr DXFILELOADOPTIONS DXFILELOAD_FROMSTREAM = 4;
constexpr DXFILELOADOPTIONS DXFILELOAD_FROMURL = 8;

struct DXFILELOADMEMORY {
    LPVOID lpMemory;
    DWORD dSize;
};
using LPDXFILELOADMEMORY = DXFILELOADMEMORY*;

struct IDirectXFile;
struct IDirectXFileEnumObject;
struct IDirectXFileSaveObject; // saving is not supported; only the slot that creates one exists
struct IDirectXFileObject;
struct IDirectXFileData;
struct IDirectXFileDataReference;
struct IDirectXFileBinary;
using LPDIRECTXFILE = IDirectXFile*;
using LPDIRECTXFILEENUMOBJECT = IDirectXFileEnumObject*;
using LPDIRECTXFILESAVEOBJECT = IDirectXFileSaveObject*;
using LPDIRECTXFILEOBJECT = IDirectXFileObject*;
using LPDIRECTXFILEDATA = IDirectXFileData*;
using LPDIRECTXFILEDATAREFERENCE = IDirectXFileDataReference*;
using LPDIRECTXFILEBINARY = IDirectXFileBinary*;

struct IDirectXFile : IUnknown {
    // source: a DXFILELOADMEMORY* with DXFILELOAD_FROMMEMORY, the only source supported.
    virtual HRESULT STDMETHODCALLTYPE CreateEnumObject(LPVOID source, DXFILELOADOPTIONS options,
                                                       LPDIRECTXFILEENUMOBJECT* enumObject) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateSaveObject(LPCSTR fileName, DXFILEFORMAT format,
                                                       LPDIRECTXFILESAVEOBJECT* saveObject) = 0;
    // data: a whole .X file (any format) that declares templates.
    virtual HRESULT STDMETHODCALLTYPE RegisterTemplates(LPVOID data, DWORD size) = 0;

protected:
    ~IDirectXFile() = default;
};

struct IDirectXFileEnumObject : IUnknown {
    // The file's top-level data objects in file order, then DXFILEERR_NOMOREOBJECTS; a damaged
    // object gives its error code instead (and so does every later call).
    virtual HRESULT STDMETHODCALLTYPE GetNextDataObject(LPDIRECTXFILEDATA* data) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDataObjectById(REFGUID id, LPDIRECTXFILEDATA* data) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDataObjectByName(LPCSTR name, LPDIRECTXFILEDATA* data) = 0;

protected:
    ~IDirectXFileEnumObject() = default;
};

struct IDirectXFileObject : IUnknown {
    // name null: *size = length with the NUL. Otherwise the name with its NUL is copied when
    // *size holds it (DXFILEERR_BADVALUE when not) and *size becomes its length with the NUL.
    virtual HRESULT STDMETHODCALLTYPE GetName(LPSTR name, LPDWORD size) = 0;
    // The object's own GUID, all zero when the file gives none.
    virtual HRESULT STDMETHODCALLTYPE GetId(LPGUID id) = 0;

protected:
    ~IDirectXFileObject() = default;
};

struct IDirectXFileData : IDirectXFileObject {
    // See the top of this header for the packing. The block stays valid while the object is held.
    virtual HRESULT STDMETHODCALLTYPE GetData(LPCSTR member, DWORD* size, void** data) = 0;
    // The GUID of the object's template.
    virtual HRESULT STDMETHODCALLTYPE GetType(const GUID** type) = 0;
    // The nested data objects and references in file order, then DXFILEERR_NOMOREOBJECTS.
    virtual HRESULT STDMETHODCALLTYPE GetNextObject(LPDIRECTXFILEOBJECT* child) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddDataObject(LPDIRECTXFILEDATA data) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddDataReference(LPCSTR ref, const GUID* refId) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddBinaryObject(LPCSTR name, const GUID* id, LPCSTR mimeType,
                                                      LPVOID data, DWORD size) = 0;

protected:
    ~IDirectXFileData() = default;
};

struct IDirectXFileDataReference : IDirectXFileObject {
    // The data object that the reference names (by name, else by GUID), anywhere in the file.
    virtual HRESULT STDMETHODCALLTYPE Resolve(LPDIRECTXFILEDATA* data) = 0;

protected:
    ~IDirectXFileDataReference() = default;
};

struct IDirectXFileBinary : IDirectXFileObject {
    virtual HRESULT STDMETHODCALLTYPE GetSize(DWORD* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMimeType(LPCSTR* mimeType) = 0;
    virtual HRESULT STDMETHODCALLTYPE Read(LPVOID data, DWORD size, LPDWORD read) = 0;

protected:
    ~IDirectXFileBinary() = default;
};

HRESULT WINAPI DirectXFileCreate(LPDIRECTXFILE* file);

inline constexpr GUID IID_IDirectXFile = {0x3D82AB40, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID IID_IDirectXFileEnumObject = {0x3D82AB41, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID IID_IDirectXFileSaveObject = {0x3D82AB42, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID IID_IDirectXFileObject = {0x3D82AB43, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID IID_IDirectXFileData = {0x3D82AB44, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID IID_IDirectXFileDataReference = {0x3D82AB45, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};
inline constexpr GUID IID_IDirectXFileBinary = {0x3D82AB46, 0x62DA, 0x11CF, {0xAB, 0x39, 0x00, 0x20, 0xAF, 0x71, 0xE4, 0x33}};

constexpr HRESULT MAKE_DXFILEHRESULT(unsigned code) { return static_cast<HRESULT>(0x88760000u | code); }
constexpr HRESULT DXFILE_OK = 0;
constexpr HRESULT DXFILEERR_BADOBJECT = MAKE_DXFILEHRESULT(850);
constexpr HRESULT DXFILEERR_BADVALUE = MAKE_DXFILEHRESULT(851);
constexpr HRESULT DXFILEERR_BADTYPE = MAKE_DXFILEHRESULT(852);
constexpr HRESULT DXFILEERR_BADSTREAMHANDLE = MAKE_DXFILEHRESULT(853);
constexpr HRESULT DXFILEERR_BADALLOC = MAKE_DXFILEHRESULT(854);
constexpr HRESULT DXFILEERR_NOTFOUND = MAKE_DXFILEHRESULT(855);
constexpr HRESULT DXFILEERR_NOTDONEYET = MAKE_DXFILEHRESULT(856);
constexpr HRESULT DXFILEERR_FILENOTFOUND = MAKE_DXFILEHRESULT(857);
constexpr HRESULT DXFILEERR_RESOURCENOTFOUND = MAKE_DXFILEHRESULT(858);
constexpr HRESULT DXFILEERR_URLNOTFOUND = MAKE_DXFILEHRESULT(859);
constexpr HRESULT DXFILEERR_BADRESOURCE = MAKE_DXFILEHRESULT(860);
constexpr HRESULT DXFILEERR_BADFILETYPE = MAKE_DXFILEHRESULT(861);
constexpr HRESULT DXFILEERR_BADFILEVERSION = MAKE_DXFILEHRESULT(862);
constexpr HRESULT DXFILEERR_BADFILEFLOATSIZE = MAKE_DXFILEHRESULT(863);
constexpr HRESULT DXFILEERR_BADFILECOMPRESSIONTYPE = MAKE_DXFILEHRESULT(864);
constexpr HRESULT DXFILEERR_BADFILE = MAKE_DXFILEHRESULT(865);
constexpr HRESULT DXFILEERR_PARSEERROR = MAKE_DXFILEHRESULT(866);
constexpr HRESULT DXFILEERR_NOTEMPLATE = MAKE_DXFILEHRESULT(867);
constexpr HRESULT DXFILEERR_BADARRAYSIZE = MAKE_DXFILEHRESULT(868);
constexpr HRESULT DXFILEERR_BADDATAREFERENCE = MAKE_DXFILEHRESULT(869);
constexpr HRESULT DXFILEERR_INTERNALERROR = MAKE_DXFILEHRESULT(870);
constexpr HRESULT DXFILEERR_NOMOREOBJECTS = MAKE_DXFILEHRESULT(871);
constexpr HRESULT DXFILEERR_BADINTRINSICS = MAKE_DXFILEHRESULT(872);
constexpr HRESULT DXFILEERR_NOMORESTREAMHANDLES = MAKE_DXFILEHRESULT(873);
constexpr HRESULT DXFILEERR_NOMOREDATA = MAKE_DXFILEHRESULT(874);
constexpr HRESULT DXFILEERR_BADCACHEFILE = MAKE_DXFILEHRESULT(875);
constexpr HRESULT DXFILEERR_NOINTERNET = MAKE_DXFILEHRESULT(876);

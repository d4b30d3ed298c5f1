// The COM objects of the .X file API over a parsed XDocument. Every object handed out holds the
// document, so data blocks and names stay valid as long as any object of the file is held.
#include "XDocument.h"
#include "XParser.h"

#include <platform/debug_channel.h>
#include <platform/dxfile.h>

#include <cstring>
#include <memory>
#include <new>

using platform::DebugCall;
using platform::DebugChannel;

namespace {

using DocumentPtr = std::shared_ptr<const XDocument>;

// Reference counting shared by the objects below; Base is the interface they implement.
template <class Base>
class CComObject : public Base {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because refs_ is gone once the object deletes itself.
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // Virtual so that the delete in Release runs the derived destructor, which lets go of the
    // document. Protected so that outside code has to go through Release.
    virtual ~CComObject() = default;

private:
    // A new object already carries the reference of the caller it is handed to, so the creating
    // methods do not call AddRef.
    ULONG refs_ = 1;
};

// Works in two calls: with a null out, size receives the bytes needed, including the terminating
// zero; with a buffer, size gives its capacity and receives the bytes written. The name "Cube"
// needs 5. A buffer that is too small fails and leaves both out and size as they were, so the
// caller has to ask for the size with a null out.
HRESULT CopyName(const std::string& name, LPSTR out, LPDWORD size)
{
    if (!size)
        return DXFILEERR_BADVALUE;
    DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (!out) {
        *size = needed;
        return DXFILE_OK;
    }
    if (*size < needed)
        return DXFILEERR_BADVALUE;
    std::memcpy(out, name.c_str(), needed);
    *size = needed;
    return DXFILE_OK;
}

HRESULT CopyId(const GUID& id, LPGUID out)
{
    if (!out)
        return DXFILEERR_BADVALUE;
    *out = id;
    return DXFILE_OK;
}

// A view of one object in the document's tree. object_ is a raw pointer that stays valid because
// doc_ holds the tree. Several views of the same object can exist, each with its own reference
// count and its own position among the children.
class CDirectXFileData final : public CComObject<IDirectXFileData> {
public:
    CDirectXFileData(DocumentPtr doc, const XObject* object) : doc_(std::move(doc)), object_(object) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFileData::QueryInterface", riid, out);
        if (!out)
            return call.Failed(E_POINTER);
        // The one pointer answers for all three interfaces, which also keeps the COM rule that
        // asking for IUnknown gives the same address each time.
        if (riid == IID_IUnknown || riid == IID_IDirectXFileObject || riid == IID_IDirectXFileData) {
            AddRef();
            *out = static_cast<IDirectXFileData*>(this);
            return S_OK;
        }
        *out = nullptr;
        return call.Failed(E_NOINTERFACE);
    }
    HRESULT STDMETHODCALLTYPE GetName(LPSTR name, LPDWORD size) override { return CopyName(object_->name, name, size); }
    HRESULT STDMETHODCALLTYPE GetId(LPGUID id) override { return CopyId(object_->id, id); }
    // Gives a pointer into the document, not a copy, so the caller must not free it. The
    // const_cast is there because the interface wants a plain void*; the bytes are shared by all
    // views of the object and must be treated as read-only. A null member selects the whole data
    // block. An empty block or member succeeds with size 0 and a null pointer.
    HRESULT STDMETHODCALLTYPE GetData(LPCSTR member, DWORD* size, void** data) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFileData::GetData", member, size, data);
        if (!size || !data)
            return call.Failed(DXFILEERR_BADVALUE);
        const BYTE* base = object_->data.data();
        std::size_t offset = 0;
        std::size_t length = object_->data.size();
        if (member) {
            const XMemberSlot* slot = nullptr;
            for (const XMemberSlot& s : object_->members) {
                // The comparison is exact, including case, and the first slot with the name wins.
                if (s.name == member) {
                    slot = &s;
                    break;
                }
            }
            if (!slot)
                return call.Failed(DXFILEERR_NOTFOUND);
            offset = slot->offset;
            length = slot->size;
        }
        *size = static_cast<DWORD>(length);
        *data = length ? const_cast<BYTE*>(base + offset) : nullptr;
        return DXFILE_OK;
    }
    // Hands out the address of the template's own id, so there is nothing for the caller to free.
    HRESULT STDMETHODCALLTYPE GetType(const GUID** type) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFileData::GetType", type);
        if (!type)
            return call.Failed(DXFILEERR_BADVALUE);
        *type = &object_->tmpl->id;
        return DXFILE_OK;
    }
    // Defined further down, because it creates CDirectXFileDataReference objects and needs that
    // class complete.
    HRESULT STDMETHODCALLTYPE GetNextObject(LPDIRECTXFILEOBJECT* child) override;
    HRESULT STDMETHODCALLTYPE AddDataObject(LPDIRECTXFILEDATA data) override
    {
        return DebugCall(DebugChannel::dxfile, "IDirectXFileData::AddDataObject", data)
            .Unimplemented(DXFILEERR_NOTDONEYET);
    }
    HRESULT STDMETHODCALLTYPE AddDataReference(LPCSTR name, const GUID* id) override
    {
        return DebugCall(DebugChannel::dxfile, "IDirectXFileData::AddDataReference", name, id)
            .Unimplemented(DXFILEERR_NOTDONEYET);
    }
    HRESULT STDMETHODCALLTYPE AddBinaryObject(LPCSTR name, const GUID* type, LPCSTR mimeType, LPVOID data,
                                              DWORD size) override
    {
        return DebugCall(DebugChannel::dxfile, "IDirectXFileData::AddBinaryObject", name, type, mimeType, data, size)
            .Unimplemented(DXFILEERR_NOTDONEYET);
    }

private:
    DocumentPtr doc_;
    const XObject* object_;
    // Index of the child GetNextObject returns next. It belongs to this view, so a new view of the
    // same object starts again at the first child.
    std::size_t nextChild_ = 0;
};

// A child that points to another object instead of containing one. The target is looked up in
// Resolve and not on creation, so a caller can list a reference whose target does not exist and
// read its name and id. ref_ points into the parent's list of children, which doc_ keeps alive.
class CDirectXFileDataReference final : public CComObject<IDirectXFileDataReference> {
public:
    CDirectXFileDataReference(DocumentPtr doc, const XChild* ref) : doc_(std::move(doc)), ref_(ref) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFileDataReference::QueryInterface", riid, out);
        if (!out)
            return call.Failed(E_POINTER);
        if (riid == IID_IUnknown || riid == IID_IDirectXFileObject || riid == IID_IDirectXFileDataReference) {
            AddRef();
            *out = static_cast<IDirectXFileDataReference*>(this);
            return S_OK;
        }
        *out = nullptr;
        return call.Failed(E_NOINTERFACE);
    }
    // The name and id here are those the reference carries, the same ones Resolve searches with.
    HRESULT STDMETHODCALLTYPE GetName(LPSTR name, LPDWORD size) override { return CopyName(ref_->refName, name, size); }
    HRESULT STDMETHODCALLTYPE GetId(LPGUID id) override { return CopyId(ref_->refId, id); }
    HRESULT STDMETHODCALLTYPE Resolve(LPDIRECTXFILEDATA* data) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFileDataReference::Resolve", data);
        if (!data)
            return call.Failed(DXFILEERR_BADVALUE);
        // A missing target is reported as a bad reference, with *data set to null.
        const XObject* target = doc_->Resolve(ref_->refName, ref_->refId);
        if (!target) {
            *data = nullptr;
            return call.Failed(DXFILEERR_BADDATAREFERENCE);
        }
        *data = new (std::nothrow) CDirectXFileData(doc_, target);
        // Each successful call makes a new view, with its own count and child position, even for
        // the same target.
        return call.Result(*data ? DXFILE_OK : DXFILEERR_BADALLOC);
    }

private:
    DocumentPtr doc_;
    const XChild* ref_;
};

// Returns the children one by one in the document's order, as a data object or as a reference. The
// caller finds out which by asking the result for IDirectXFileData or IDirectXFileDataReference.
HRESULT CDirectXFileData::GetNextObject(LPDIRECTXFILEOBJECT* child)
{
    if (!child)
        return DXFILEERR_BADVALUE;
    *child = nullptr;
    // There is no way back to the start on this view; further calls keep returning
    // DXFILEERR_NOMOREOBJECTS.
    if (nextChild_ >= object_->children.size())
        return DXFILEERR_NOMOREOBJECTS;
    // Bound by reference and not copied, because a CDirectXFileDataReference keeps the address of
    // this entry.
    const XChild& c = object_->children[nextChild_++];
    if (c.object)
        *child = new (std::nothrow) CDirectXFileData(doc_, c.object.get());
    else
        *child = new (std::nothrow) CDirectXFileDataReference(doc_, &c);
    return *child ? DXFILE_OK : DXFILEERR_BADALLOC;
}

// Walks the top-level objects of one file and finds objects by id or name. The lookups leave next_
// alone, so they can be mixed with the walk without skipping or repeating an object.
class CDirectXFileEnumObject final : public CComObject<IDirectXFileEnumObject> {
public:
    explicit CDirectXFileEnumObject(DocumentPtr doc) : doc_(std::move(doc)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFileEnumObject::QueryInterface", riid, out);
        if (!out)
            return call.Failed(E_POINTER);
        if (riid == IID_IUnknown || riid == IID_IDirectXFileEnumObject) {
            AddRef();
            *out = static_cast<IDirectXFileEnumObject*>(this);
            return S_OK;
        }
        *out = nullptr;
        return call.Failed(E_NOINTERFACE);
    }
    HRESULT STDMETHODCALLTYPE GetNextDataObject(LPDIRECTXFILEDATA* data) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFileEnumObject::GetNextDataObject", data);
        if (!data)
            return call.Failed(DXFILEERR_BADVALUE);
        *data = nullptr;
        // An error stored in the document does not hold back the objects that were read. With
        // three objects and an error, three calls succeed and the fourth returns the error where
        // an intact file would return DXFILEERR_NOMOREOBJECTS.
        if (next_ >= doc_->objects.size())
            return call.Result(FAILED(doc_->error) ? doc_->error : DXFILEERR_NOMOREOBJECTS);
        *data = new (std::nothrow) CDirectXFileData(doc_, doc_->objects[next_++].get());
        return call.Result(*data ? DXFILE_OK : DXFILEERR_BADALLOC);
    }
    HRESULT STDMETHODCALLTYPE GetDataObjectById(REFGUID id, LPDIRECTXFILEDATA* data) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFileEnumObject::GetDataObjectById", id, data);
        return call.Result(Found(doc_->Resolve(std::string(), id), data));
    }
    HRESULT STDMETHODCALLTYPE GetDataObjectByName(LPCSTR name, LPDIRECTXFILEDATA* data) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFileEnumObject::GetDataObjectByName", name, data);
        // Refused as a bad argument before any search, so the caller can tell it from a name that
        // is not in the file.
        if (!name || !*name)
            return call.Failed(DXFILEERR_BADVALUE);
        return call.Result(Found(doc_->Resolve(name, GUID{}), data));
    }

private:
    // Shared ending of both lookups. *data is cleared before object is tested, so a failed search
    // leaves null there and not an old pointer.
    HRESULT Found(const XObject* object, LPDIRECTXFILEDATA* data)
    {
        if (!data)
            return DXFILEERR_BADVALUE;
        *data = nullptr;
        if (!object)
            return DXFILEERR_NOTFOUND;
        *data = new (std::nothrow) CDirectXFileData(doc_, object);
        return *data ? DXFILE_OK : DXFILEERR_BADALLOC;
    }

    DocumentPtr doc_;
    std::size_t next_ = 0;
};

// The entry object of the API. It holds the registered templates, and each file is read with a
// copy of that set as it stands when CreateEnumObject is called.
class CDirectXFile final : public CComObject<IDirectXFile> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFile::QueryInterface", riid, out);
        if (!out)
            return call.Failed(E_POINTER);
        if (riid == IID_IUnknown || riid == IID_IDirectXFile) {
            AddRef();
            *out = static_cast<IDirectXFile*>(this);
            return S_OK;
        }
        *out = nullptr;
        return call.Failed(E_NOINTERFACE);
    }
    HRESULT STDMETHODCALLTYPE CreateEnumObject(LPVOID source, DXFILELOADOPTIONS options,
                                               LPDIRECTXFILEENUMOBJECT* enumObject) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFile::CreateEnumObject", source, options, enumObject);
        if (!enumObject)
            return call.Failed(DXFILEERR_BADVALUE);
        *enumObject = nullptr;
        if (options != DXFILELOAD_FROMMEMORY || !source)
            return call.Failed(DXFILEERR_BADVALUE);
        // The cast depends on the option tested above: with DXFILELOAD_FROMMEMORY the source is a
        // DXFILELOADMEMORY that gives the address and size of the file's bytes.
        const auto* memory = static_cast<const DXFILELOADMEMORY*>(source);
        auto doc = std::make_shared<XDocument>();
        // The file's own template declarations serve this file only.
        XTemplateSet templates = templates_;
        // hr and the document's own error are separate results. doc->error is deliberately not
        // tested here: the enumerator first gives out the objects that were read and then returns
        // that error at the end of its walk.
        HRESULT hr = ReadXFile(memory->lpMemory, memory->dSize, templates, *doc);
        if (FAILED(hr))
            return call.Result(hr); // the header or the compression is damaged: no object can be read
        *enumObject = new (std::nothrow) CDirectXFileEnumObject(std::move(doc));
        return call.Result(*enumObject ? DXFILE_OK : DXFILEERR_BADALLOC);
    }
    HRESULT STDMETHODCALLTYPE CreateSaveObject(LPCSTR fileName, DXFILEFORMAT format,
                                               LPDIRECTXFILESAVEOBJECT* saveObject) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFile::CreateSaveObject", fileName, format, saveObject);
        // Cleared even though the call fails, so the caller is not left with an old pointer.
        if (saveObject)
            *saveObject = nullptr;
        return call.Unimplemented(DXFILEERR_NOTDONEYET);
    }
    // Takes effect completely or not at all: the data is read into a copy of the set, and the copy
    // replaces templates_ only when the read and the document are both free of errors. After a
    // failure the earlier templates still apply.
    HRESULT STDMETHODCALLTYPE RegisterTemplates(LPVOID data, DWORD size) override
    {
        const DebugCall call(DebugChannel::dxfile, "IDirectXFile::RegisterTemplates", data, size);
        XTemplateSet templates = templates_;
        // Receives any objects in the data and is thrown away on return; only the templates are
        // kept.
        XDocument scratch;
        HRESULT hr = ReadXFile(data, size, templates, scratch);
        if (FAILED(hr))
            return call.Result(hr);
        // Stricter than CreateEnumObject, where the objects before an error are still of use; here
        // an error partway rejects the whole block.
        if (FAILED(scratch.error))
            return call.Result(scratch.error);
        templates_ = std::move(templates);
        return DXFILE_OK;
    }

private:
    XTemplateSet templates_;
};

} // namespace

// The caller receives the object's first reference and gives it back with Release. The nothrow
// form of new makes a failed allocation of the object a null pointer, which is reported as
// DXFILEERR_BADALLOC.
HRESULT WINAPI DirectXFileCreate(LPDIRECTXFILE* file)
{
    const DebugCall call(DebugChannel::dxfile, "DirectXFileCreate", file);
    if (!file)
        return call.Failed(DXFILEERR_BADVALUE);
    *file = new (std::nothrow) CDirectXFile;
    return call.Result(*file ? DXFILE_OK : DXFILEERR_BADALLOC);
}

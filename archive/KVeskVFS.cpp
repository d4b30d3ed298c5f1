/*
 * Opens an archive or falls back to a plain folder, then finds files by path and hands out their
 * bytes. Open reads the header and the optional filter record in file order, maps the file,
 * decodes the directory and sets the members that lookups use. OpenFile tries the disk first;
 * otherwise FindEntry walks the directory through LookupEntry and FindChild and checks the
 * member's range. Unfiltered members are returned as pointers into the mapping, so they depend on
 * this object, while filtered ones get a buffer of their own. A null dataArea marks folder mode,
 * in which only loose files are found.
 */
#include <archive/KVeskVFS.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

namespace VeskVFS {
namespace {

struct HandleCloser {
    void operator()(void* handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

// Opens an existing file for reading; null when it does not open as a file.
FileHandle OpenForReading(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    // CreateFileA reports failure as INVALID_HANDLE_VALUE, not null; turning it into null lets
    // callers test the pointer and keeps the deleter from closing it.
    return FileHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// Reads exactly size bytes: a short read gives the end-of-file error's result code.
HRESULT ReadExactly(HANDLE file, void* buffer, DWORD size)
{
    DWORD read = 0;
    if (!ReadFile(file, buffer, size, &read, nullptr))
        return LastErrorResult();
    return read == size ? S_OK : HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The first size / 48 entries of a decoded directory; a shorter tail is ignored.
HRESULT CopyEntries(const BYTE* bytes, DWORD size, std::vector<KVeskEntry>& entries)
{
    // A decoded directory of 100 bytes gives 2 entries, and the last 4 bytes are dropped.
    std::size_t count = size / sizeof(KVeskEntry);
    try {
        entries.resize(count);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (count != 0)
        std::memcpy(entries.data(), bytes, count * sizeof(KVeskEntry));
    return S_OK;
}

} // namespace

KVeskVFS::~KVeskVFS()
{
    if (filter)
        filterFactory.ReleaseFilter(filter);
}

// A derived class can override this to redirect the archive to another file; the copy is cut to
// fit and stays NUL-terminated.
void KVeskVFS::ResolvePath(const char* fullPath, char* resolved, DWORD resolvedSize)
{
    if (resolvedSize == 0)
        return;
    std::size_t length = std::min<std::size_t>(std::strlen(fullPath), resolvedSize - 1);
    std::memcpy(resolved, fullPath, length);
    resolved[length] = '\0';
}

HRESULT KVeskVFS::Open(const char* path)
{
    if (!path)
        return E_INVALIDARG;
    std::string copy = path;
    if (!copy.empty() && IsSeparator(copy.back()))
        copy.pop_back();
    char fullPath[MAX_PATH];
    DWORD length = GetFullPathNameA(copy.c_str(), MAX_PATH, fullPath, nullptr);
    // With too small a buffer GetFullPathNameA returns the size it needs, so a length of MAX_PATH
    // or more means that fullPath was not filled.
    if (length == 0 || length >= static_cast<DWORD>(MAX_PATH))
        return E_INVALIDARG;
    if (IsSeparator(fullPath[length - 1])) {
        baseFolder = copy;
        return S_OK;
    }
    char resolved[MAX_PATH];
    ResolvePath(fullPath, resolved, MAX_PATH);
    FileHandle file = OpenForReading(resolved);
    if (!file) {
        // A missing archive, a folder, an unreadable file: the name serves as a plain folder.
        baseFolder = copy;
        return S_OK;
    }

    // Everything is built aside and taken over only at the end, so that whatever fails
    // leaves no half-opened archive behind.
    KVeskHeader readHeader;
    HRESULT hr = ReadExactly(file.get(), &readHeader, sizeof readHeader);
    if (FAILED(hr))
        return hr;
    if (std::memcmp(readHeader.magic, kVeskMagic, sizeof kVeskMagic) != 0)
        return E_INVALIDARG;

    // Until the end of Open the new filter belongs to this pointer, so each early return gives it
    // back through the factory that made it.
    auto release = [this](IDecodeFilter* f) { filterFactory.ReleaseFilter(f); };
    std::unique_ptr<IDecodeFilter, decltype(release)> newFilter(nullptr, release);
    if (readHeader.filterFlag != 0) {
        KVeskFilterRecord record;
        hr = ReadExactly(file.get(), &record, sizeof record);
        if (FAILED(hr))
            return hr;
        newFilter.reset(filterFactory.CreateFilter(&record.filterId));
        if (!newFilter)
            return E_FAIL;
        if (record.paramsLength != 0) {
            // A blob longer than the rest of the file could only be read short; say so before
            // allocating what its length claims.
            DWORD high = 0;
            DWORD low = GetFileSize(file.get(), &high);
            std::uint64_t fileSize = (static_cast<std::uint64_t>(high) << 32) | low;
            // The sum is taken in 64 bits so that a huge paramsLength cannot wrap. Header and
            // record take 24 + 20 bytes, so a 100-byte file has room for at most 56 parameter
            // bytes.
            if (sizeof readHeader + sizeof record + static_cast<std::uint64_t>(record.paramsLength) > fileSize)
                return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
            std::unique_ptr<BYTE[]> params(new (std::nothrow) BYTE[record.paramsLength]);
            if (!params)
                return E_OUTOFMEMORY;
            hr = ReadExactly(file.get(), params.get(), record.paramsLength);
            if (FAILED(hr))
                return hr;
            newFilter->SetParams(params.get(), record.paramsLength);
        }
    }

    KFileMapping newMapping;
    hr = newMapping.Map(file.get());
    if (FAILED(hr))
        return hr;
    // Widened before adding: in 32 bits an offset of 0xFFFFFFF0 and a size of 0x20 would wrap to
    // 0x10 and pass.
    if (static_cast<std::uint64_t>(readHeader.directoryOffset) + readHeader.directorySize > newMapping.size)
        return E_INVALIDARG;
    const BYTE* storedDirectory = newMapping.view + readHeader.directoryOffset;

    std::vector<KVeskEntry> newDirectory;
    if (newFilter && newFilter->Accepts(nullptr)) {
        // The first Decode has no room and only reports the size; the second must fill exactly
        // that much, or the directory counts as damaged.
        DWORD size = 0;
        newFilter->Decode(nullptr, storedDirectory, readHeader.directorySize, nullptr, &size);
        std::unique_ptr<BYTE[]> decoded(new (std::nothrow) BYTE[size]);
        if (!decoded)
            return E_OUTOFMEMORY;
        DWORD capacity = size;
        if (newFilter->Decode(nullptr, storedDirectory, readHeader.directorySize, decoded.get(), &capacity) != size)
            return E_FAIL;
        hr = CopyEntries(decoded.get(), size, newDirectory);
    } else {
        hr = CopyEntries(storedDirectory, readHeader.directorySize, newDirectory);
    }
    if (FAILED(hr))
        return hr;

    directory = std::move(newDirectory);
    if (filter)
        filterFactory.ReleaseFilter(filter);
    filter = newFilter.release();
    // Moving the mapping keeps the view at the same address, so storedDirectory remains valid for
    // the next line. Member offsets count from the end of the stored directory, not from the start
    // of the file.
    mapping = std::move(newMapping);
    dataArea = storedDirectory + readHeader.directorySize;
    header = readHeader;
    baseFolder.clear();
    return S_OK;
}

HRESULT KVeskVFS::OpenFile(const char* path, KVeskFile& file)
{
    if (!path)
        return E_INVALIDARG;
    std::string loosePath = baseFolder + "\\" + path;
    if (FileHandle loose = OpenForReading(loosePath.c_str())) {
        // A loose file that cannot be mapped is an error of its own: the archive is not asked.
        HRESULT hr = file.mapping.Map(loose.get());
        if (FAILED(hr))
            return hr;
        file.data = file.mapping.view;
        file.size = static_cast<DWORD>(file.mapping.size);
        // Both 1 and S_OK pass a SUCCEEDED test, so a caller that must tell a loose file from a
        // member has to compare the value.
        return 1;
    }
    if (!dataArea)
        return E_FAIL;

    DWORD storedSize = 0;
    KVeskEntry entry;
    const BYTE* stored = FindEntry(path, storedSize, &entry);
    if (!stored)
        return E_FAIL;
    // The filter gets the entry's own name, NUL-terminated even when the archive's is not.
    char name[kMaxEntryName + 2] = {};
    std::memcpy(name, entry.entryName, strnlen(entry.entryName, sizeof entry.entryName));
    if (!filter || !filter->Accepts(name)) {
        file.data = stored;
        file.size = storedSize;
        return S_OK;
    }

    DWORD size = 0;
    filter->Decode(name, stored, storedSize, nullptr, &size);
    file.decoded.reset(new (std::nothrow) BYTE[size]);
    if (!file.decoded)
        return E_OUTOFMEMORY;
    file.data = file.decoded.get();
    file.size = size;
    DWORD capacity = size;
    // A short decode leaves data and size already set, so only the result code tells that the
    // buffer is incomplete.
    if (filter->Decode(name, stored, storedSize, file.decoded.get(), &capacity) != size)
        return E_FAIL;
    return S_OK;
}

const BYTE* KVeskVFS::FindEntry(const char* path, DWORD& size, KVeskEntry* entry) const
{
    size = 0;
    if (!path)
        return nullptr;
    std::string walk = path;
    // LookupEntry splits on "/" alone, so backslashes are turned into slashes in a copy first.
    std::replace(walk.begin(), walk.end(), '\\', '/');
    const KVeskEntry* found = LookupEntry(walk.c_str());
    if (!found || found->isDirectory || !dataArea)
        return nullptr;
    // A member whose bytes would lie outside the file is refused, not read.
    std::size_t available = static_cast<std::size_t>(mapping.view + mapping.size - dataArea);
    // Testing the offset first keeps the subtraction from wrapping. With 1000 bytes available,
    // offset 900 and size 200 are refused because only 100 bytes remain.
    if (found->offset > available || found->size > available - found->offset)
        return nullptr;
    if (entry)
        *entry = *found;
    size = found->size;
    return dataArea + found->offset;
}

const KVeskEntry* KVeskVFS::LookupEntry(const char* path) const
{
    if (!path || directory.empty())
        return nullptr;
    const KVeskEntry* current = &directory[0];
    const char* component = path;
    for (;;) {
        std::size_t length = 0;
        while (length < kMaxEntryName && component[length] != '\0' && component[length] != '/')
            ++length;
        const KVeskEntry* match = FindChild(*current, component, length);
        // A missing name gives the folder reached so far: "gfx/none.png" ends on "gfx", which
        // FindEntry then refuses as a directory. Callers must check isDirectory before taking the
        // result as a hit.
        if (!match)
            return current;
        // A file ends the walk even when more path follows. A component longer than 34 characters
        // also ends it, since the character at the cut is not a separator.
        if (!match->isDirectory || component[length] != '/')
            return match;
        current = match;
        component += length + 1;
    }
}

const KVeskEntry* KVeskVFS::FindChild(const KVeskEntry& folder, const char* name, std::size_t length) const
{
    // A damaged folder may claim children past the end of the directory; those do not exist.
    std::size_t first = std::min<std::size_t>(folder.offset, directory.size());
    // With 10 entries, a folder claiming 5 children from index 8 is searched from 8 up to 10.
    // Clamping first beforehand keeps this subtraction from wrapping.
    std::size_t last = first + std::min<std::size_t>(folder.size, directory.size() - first);
    for (std::size_t i = first; i < last; ++i) {
        const KVeskEntry& child = directory[i];
        // Equal lengths are required because strncasecmp looks at length characters only;
        // otherwise "gfx" would match "gfx2". A name field without a NUL measures 35 and so
        // matches no component.
        if (strnlen(child.entryName, sizeof child.entryName) == length &&
            strncasecmp(child.entryName, name, length) == 0)
            return &child;
    }
    return nullptr;
}

} // namespace VeskVFS

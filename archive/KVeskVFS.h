// The resource archive: a read-only archive file mapped whole, with its directory tree and
// decode filter, or a plain folder; loose files on disk take precedence either way.
#pragma once

#include <archive/IDecodeFilter.h>
#include <archive/KFileMapping.h>
#include <archive/KFilterFactory.h>
#include <archive/KVeskEntry.h>
#include <archive/KVeskFile.h>
#include <archive/KVeskHeader.h>

#include <string>
#include <vector>

namespace VeskVFS {

class KVeskVFS {
public:
    KVeskVFS() = default;
    ~KVeskVFS();
    KVeskVFS(const KVeskVFS&) = delete;
    KVeskVFS& operator=(const KVeskVFS&) = delete;

    // Opens the archive file at path, or takes path as a plain folder when it does not open
    // as a file. S_OK; E_INVALIDARG for a bad path, a wrong magic or a directory outside the
    // file; E_FAIL for an unknown filter or a directory that does not decode; the failing
    // read's or mapping's result code otherwise. Called once per object.
    virtual HRESULT Open(const char* path);

    // The path that Open actually opens for a full archive path; unchanged here.
    virtual void ResolvePath(const char* fullPath, char* resolved, DWORD resolvedSize);

    // Fills file with the file at path ("/" or "\" separated): 1 for a loose file on disk,
    // 0 (S_OK) for an archive member; E_INVALIDARG for a null path; E_FAIL when there is no
    // such file, the path names a folder or a member does not decode to its size;
    // E_OUTOFMEMORY when its buffer cannot be had; the mapping's result code when a loose
    // file cannot be mapped.
    HRESULT OpenFile(const char* path, KVeskFile& file);

    // The stored bytes and stored size of the member at path, with a copy of its entry when
    // asked; null (size 0) for no such member, a folder, or no archive.
    const BYTE* FindEntry(const char* path, DWORD& size, KVeskEntry* entry = nullptr) const;

    // The entry a walk of the "/"-separated path ends on: the file it reaches, or the folder
    // where it stops. Null for a null path or an empty directory.
    const KVeskEntry* LookupEntry(const char* path) const;

    // The decoded directory (empty unless an archive is open); entry 0 is the root folder.
    const std::vector<KVeskEntry>& Directory() const { return directory; }

private:
    // The child of folder whose name is the component [name, name + length), ignoring case.
    const KVeskEntry* FindChild(const KVeskEntry& folder, const char* name, std::size_t length) const;

    std::vector<KVeskEntry> directory;
    std::string baseFolder;        // folder mode only: where the files are
    KFilterFactory filterFactory;
    IDecodeFilter* filter = nullptr; // owned; released through filterFactory
    KFileMapping mapping;
    const BYTE* dataArea = nullptr;  // set in archive mode only
    KVeskHeader header{};
};

} // namespace VeskVFS

// Archives for the tests: made by the archive tool's writer from a list of files, written
// into a temporary folder, and patched where a test needs damage.
#pragma once

#include <ArchiveWriter.h>
#include <archive/KVeskVFS.h>
#include <platform/win32/tests/temp_folder.h>

#include "LzmaSamples.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using FileList = std::vector<std::pair<std::string, std::string>>;

inline Bytes MakeArchive(ArchiveFilter filter, const FileList& files, std::vector<std::string> extensions = {})
{
    ArchiveWriter writer(filter, std::move(extensions));
    std::string error;
    for (const auto& [path, text] : files) {
        if (!writer.AddFile(path, BytesOf(text), error))
            return {};
    }
    Bytes archive;
    writer.Build(archive, error);
    return archive;
}

inline std::string WriteBytes(const TempFolder& folder, const std::string& name, const Bytes& bytes)
{
    return folder.Write(name, std::string(bytes.begin(), bytes.end()));
}

inline std::string TextOf(const VeskVFS::KVeskFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.data), file.size);
}

template <class T>
void Poke(Bytes& bytes, std::size_t offset, T value)
{
    std::memcpy(&bytes[offset], &value, sizeof value);
}

template <class T>
T Peek(const Bytes& bytes, std::size_t offset)
{
    T value;
    std::memcpy(&value, &bytes[offset], sizeof value);
    return value;
}

// Header fields and, for an archive without filter, its directory entries in place.
constexpr std::size_t kDirectoryOffsetField = 8;
constexpr std::size_t kDirectorySizeField = 12;
constexpr std::size_t kFilterFlagField = 16;
constexpr std::size_t kParamsLengthField = 40;

inline std::size_t EntryAt(const Bytes& archive, std::size_t index)
{
    return Peek<DWORD>(archive, kDirectoryOffsetField) + index * sizeof(VeskVFS::KVeskEntry);
}

// The index of the entry with that name in an archive without filter.
inline std::size_t IndexOf(const Bytes& archive, const std::string& name)
{
    DWORD count = Peek<DWORD>(archive, kDirectorySizeField) / sizeof(VeskVFS::KVeskEntry);
    for (std::size_t i = 0; i < count; ++i) {
        if (name == reinterpret_cast<const char*>(&archive[EntryAt(archive, i)]))
            return i;
    }
    return 0;
}

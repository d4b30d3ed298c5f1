/*
 * Builds an archive in memory from a tree of nodes, then puts it on disk. AddFile and AddFolder
 * grow the tree through Folder, which checks names and makes the folders on the way. Build leaves
 * the tree unchanged: it numbers the nodes breadth first, encodes the files in that order, fills
 * in their offsets and only then encodes the directory. The output is the header, the filter
 * record with its parameters when there is a filter, the directory and the data. Write calls Build
 * before it touches the disk.
 */
#include "ArchiveWriter.h"

#include "LzmaMember.h"
#include "Split.h"

#include <archive/KAchiverDecoder.h>
#include <archive/KCryptoDecoder.h>
#include <archive/KFilterFactory.h>
#include <archive/KVeskHeader.h>
#include <archive/VeskFilterSettings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <strings.h>

using VeskVFS::KVeskEntry;

// One file or folder of the tree. A folder owns its children, a file uses only bytes, and the root
// keeps an empty name.
struct ArchiveWriter::Node {
    std::string name;
    bool isFolder = false;
    std::vector<std::uint8_t> bytes;
    std::vector<std::unique_ptr<Node>> children;

    Node* Child(const std::string& childName)
    {
        // Ignoring case here is what makes "Taken.TXT" collide with "taken.txt"; callers that need
        // the exact spelling compare the names themselves.
        for (auto& child : children) {
            if (strcasecmp(child->name.c_str(), childName.c_str()) == 0)
                return child.get();
        }
        return nullptr;
    }
};

namespace {

bool CheckName(const std::string& name, const std::string& path, std::string& error)
{
    // The limit is inclusive: 34 characters pass and 35 fail. Build copies the name into a fixed
    // field by its length, so each name has to pass here before it enters the tree.
    if (name.size() > VeskVFS::kMaxEntryName) {
        error = "name longer than 34 characters: " + path;
        return false;
    }
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos) {
        error = "name cannot be stored in an archive: " + path;
        return false;
    }
    return true;
}

// The filter parameters: the extensions spelled backwards, each with its NUL, an empty one
// to end them, and the whole scrambled.
std::vector<std::uint8_t> ExtensionParams(const std::vector<std::string>& extensions)
{
    // No list gives no bytes at all, not even the closing NUL, so Build skips SetParams and
    // records a parameter size of 0.
    if (extensions.empty())
        return {};
    std::vector<std::uint8_t> list;
    for (const std::string& extension : extensions) {
        list.insert(list.end(), extension.rbegin(), extension.rend());
        list.push_back(0);
    }
    // For "png" and "jpg" the list is now "gnp", NUL, "gpj", NUL, NUL: nine bytes. The scramble
    // comes last because it covers the NULs too, repeating its key by position.
    list.push_back(0);
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] ^= VeskVFS::kExtensionScramble[i % sizeof VeskVFS::kExtensionScramble];
    return list;
}

// Lets unique_ptr hand a filter back to a factory instead of deleting it, on each way out of
// Build.
struct FilterRelease {
    void operator()(VeskVFS::IDecodeFilter* f) const { VeskVFS::KFilterFactory().ReleaseFilter(f); }
};

void Append(std::vector<std::uint8_t>& out, const void* bytes, std::size_t size)
{
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    out.insert(out.end(), begin, begin + size);
}

} // namespace

ArchiveWriter::ArchiveWriter(ArchiveFilter filter, std::vector<std::string> extensions)
    : filter(filter), extensions(std::move(extensions)), root(std::make_unique<Node>())
{
    root->isFolder = true;
}

ArchiveWriter::~ArchiveWriter() = default;

ArchiveWriter::Node* ArchiveWriter::Folder(const std::string& path, const std::string& shownPath, std::string& error)
{
    Node* folder = root.get();
    // Split turns an empty text into one empty part, which CheckName would refuse, so the root is
    // answered before the split.
    if (path.empty())
        return folder;
    for (const std::string& name : Split(path, '/')) {
        if (!CheckName(name, shownPath, error))
            return nullptr;
        Node* child = folder->Child(name);
        if (!child) {
            auto made = std::make_unique<Node>();
            made->name = name;
            made->isFolder = true;
            // The raw pointer is taken before the move; the node stays at the same address once
            // the parent owns it.
            child = made.get();
            folder->children.push_back(std::move(made));
        } else if (!child->isFolder || child->name != name) {
            // An existing folder is reused only in its exact spelling: after "Music", the path
            // "music/a" is refused rather than merged. Folders made earlier on the path stay in
            // the tree after a refusal.
            error = "name already taken (names ignore case): " + shownPath;
            return nullptr;
        }
        folder = child;
    }
    return folder;
}

bool ArchiveWriter::AddFolder(const std::string& path, std::string& error)
{
    return Folder(path, path, error) != nullptr;
}

bool ArchiveWriter::AddFile(const std::string& path, std::vector<std::uint8_t> bytes, std::string& error)
{
    // "a/b/c.txt" splits into the folder "a/b" and the name "c.txt"; without a slash the file goes
    // into the root.
    std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    Node* folder = Folder(slash == std::string::npos ? std::string() : path.substr(0, slash), path, error);
    if (!folder || !CheckName(name, path, error))
        return false;
    if (folder->Child(name)) {
        error = "name already taken (names ignore case): " + path;
        return false;
    }
    auto file = std::make_unique<Node>();
    file->name = name;
    file->bytes = std::move(bytes);
    folder->children.push_back(std::move(file));
    return true;
}

bool ArchiveWriter::Build(std::vector<std::uint8_t>& archive, std::string& error) const
{
    if (filter != ArchiveFilter::Lzma && !extensions.empty()) {
        error = "an extension list applies to the LZMA filter only";
        return false;
    }
    for (const std::string& extension : extensions) {
        // The length 3 keeps the NUL in the set, where the bare literal would end after the comma.
        // A NUL inside an extension would look like its end in the parameter list.
        if (extension.empty() || extension.find_first_of(std::string(".,\0", 3)) != std::string::npos) {
            error = "not an extension: \"" + extension + "\"";
            return false;
        }
    }

    // The reader's own filter decides which members it decodes, so the writer encodes
    // exactly those.
    VeskVFS::KFilterFactory factory;
    std::vector<std::uint8_t> params = ExtensionParams(extensions);
    const GUID* filterId = filter == ArchiveFilter::Lzma  ? &VeskVFS::kAchiverDecoderId
                           : filter == ArchiveFilter::Xor ? &VeskVFS::kCryptoDecoderId
                                                          : nullptr;
    std::unique_ptr<VeskVFS::IDecodeFilter, FilterRelease> reader(factory.CreateFilter(filterId));
    // The list must be set before the first Accepts call, since the answers decide which members
    // get encoded.
    if (reader && !params.empty())
        reader->SetParams(params.data(), static_cast<DWORD>(params.size()));

    // Replaces stored with the form of bytes that goes into the archive. The directory passes
    // through here as well, with a null name.
    auto encode = [&](const char* name, const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& stored) {
        if (!reader || !reader->Accepts(name)) {
            stored = bytes;
            return true;
        }
        if (filter == ArchiveFilter::Lzma)
            return EncodeLzmaMember(bytes.data(), bytes.size(), stored);
        // The cipher is its own inverse.
        stored.resize(bytes.size());
        DWORD capacity = static_cast<DWORD>(bytes.size());
        reader->Decode(name, bytes.data(), capacity, stored.data(), &capacity);
        return true;
    };

    // Breadth first: a folder's children get the next free entries when the folder's turn comes.
    std::vector<KVeskEntry> entries(1, KVeskEntry{});
    std::vector<const Node*> nodes(1, root.get());
    entries[0].isDirectory = 1;
    // The loop appends to nodes while walking it, so the size is read afresh each turn. Both
    // vectors share their indexes: entries[i] describes nodes[i].
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node* node = nodes[i];
        if (!node->isFolder)
            continue;
        std::vector<const Node*> children;
        for (const auto& child : node->children)
            children.push_back(child.get());
        // Sorting by byte value makes the layout independent of the order in which members were
        // added; upper-case ASCII letters come before lower-case ones.
        std::sort(children.begin(), children.end(), [](const Node* a, const Node* b) { return a->name < b->name; });
        // For a folder, offset is the index of its first child and size the number of children.
        // With sub/inner.txt and top.txt the entries are root, sub, top.txt, inner.txt: the root
        // gets 1 and 2, sub gets 3 and 1.
        entries[i].offset = static_cast<DWORD>(entries.size());
        entries[i].size = static_cast<DWORD>(children.size());
        for (const Node* child : children) {
            // Zeroing the entry first leaves NULs behind the name, which is copied without one.
            KVeskEntry entry{};
            std::memcpy(entry.entryName, child->name.data(), child->name.size());
            entry.isDirectory = child->isFolder ? 1 : 0;
            entries.push_back(entry);
            nodes.push_back(child);
        }
    }

    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> stored;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->isFolder)
            continue;
        if (!encode(entries[i].entryName, nodes[i]->bytes, stored)) {
            error = "cannot compress " + nodes[i]->name;
            return false;
        }
        if (data.size() + stored.size() > 0xFFFFFFFFu) {
            error = "the archive's data would pass 4 GiB";
            return false;
        }
        // For a file, offset counts bytes from the start of the data block, not of the archive, so
        // it does not depend on the size of the directory. An empty file stored plain shares its
        // offset with the next one.
        entries[i].offset = static_cast<DWORD>(data.size());
        entries[i].size = static_cast<DWORD>(stored.size());
        Append(data, stored.data(), stored.size());
    }

    // The directory can be encoded only now that the file offsets and stored sizes are in the
    // entries.
    std::vector<std::uint8_t> plainDirectory;
    Append(plainDirectory, entries.data(), entries.size() * sizeof(KVeskEntry));
    std::vector<std::uint8_t> directory;
    if (!encode(nullptr, plainDirectory, directory)) {
        error = "cannot compress the directory";
        return false;
    }

    VeskVFS::KVeskHeader header{};
    std::memcpy(header.magic, VeskVFS::kVeskMagic, sizeof header.magic);
    header.filterFlag = reader ? 1 : 0;
    header.directoryOffset = static_cast<DWORD>(
        sizeof header + (reader ? sizeof(VeskVFS::KVeskFilterRecord) + params.size() : 0));
    header.directorySize = static_cast<DWORD>(directory.size());
    // The sum is taken in 64 bits, so it cannot wrap before the comparison.
    if (header.directoryOffset + static_cast<std::uint64_t>(directory.size()) + data.size() > 0xFFFFFFFFu) {
        error = "the archive would pass 4 GiB";
        return false;
    }

    // The caller's vector is untouched until here, so a failed Build keeps its old content. The
    // appends must follow the order that directoryOffset was computed for.
    archive.clear();
    Append(archive, &header, sizeof header);
    if (reader) {
        VeskVFS::KVeskFilterRecord record{*filterId, static_cast<DWORD>(params.size())};
        Append(archive, &record, sizeof record);
        Append(archive, params.data(), params.size());
    }
    Append(archive, directory.data(), directory.size());
    Append(archive, data.data(), data.size());
    return true;
}

bool ArchiveWriter::Write(const std::string& path, std::string& error) const
{
    std::vector<std::uint8_t> archive;
    if (!Build(archive, error))
        return false;
    std::string temporary = path + ".part";
    {
        // The inner block closes the stream before the rename. A failed open or write leaves the
        // stream in a failed state, so the one test after flush covers them all.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
        if (!out.flush()) {
            error = "cannot write " + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    // On POSIX systems rename replaces an archive already at path in one step.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path;
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

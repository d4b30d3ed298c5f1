// archivedamage: the damaged copies of a resource archive. Every member is once cut to half
// its stored size and once given a flipped bit in the middle of its stored bytes; the header,
// the filter record and the directory are damaged in the ways a broken download or disk gives
// them. Lists the cases ("name<TAB>what is damaged"), or writes one case's copy to a file.
#include "ArchiveListing.h"
#include "LzmaMember.h"

#include <archive/KVeskHeader.h>
#include <archive/KVeskVFS.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using VeskVFS::KVeskEntry;
using VeskVFS::KVeskHeader;

// The archive taken apart: the bytes up to the directory (header and filter record), the
// decoded directory and the data area.
struct Parts {
    // Ends where the directory starts; the directory size in its header is out of date until
    // Assemble rewrites it.
    Bytes front;
    std::vector<KVeskEntry> directory;
    // Member offsets count from the start of this area, not from the start of the file.
    Bytes data;
};

// The archive put together again with its directory encoded afresh.
bool Assemble(const Parts& parts, Bytes& archive)
{
    Bytes directory;
    const auto* plain = reinterpret_cast<const std::uint8_t*>(parts.directory.data());
    if (!EncodeLzmaMember(plain, parts.directory.size() * sizeof(KVeskEntry), directory))
        return false;
    archive = parts.front;
    // A changed directory encodes to a different length, so the header's size field must follow
    // it. The directory's offset stays right because the front keeps its length, and member
    // offsets stay right because they count from the data area, even if the directory grows from
    // 300 to 340 bytes.
    KVeskHeader header;
    std::memcpy(&header, archive.data(), sizeof header);
    header.directorySize = static_cast<DWORD>(directory.size());
    std::memcpy(archive.data(), &header, sizeof header);
    archive.insert(archive.end(), directory.begin(), directory.end());
    archive.insert(archive.end(), parts.data.begin(), parts.data.end());
    return true;
}

// One damaged copy: its name, what it damages, and how its bytes are made.
struct Case {
    std::string name;
    std::string what;
    // Runs only for the case asked for, so listing builds no copies. The closures refer to main's
    // original and whole, which must outlive them.
    std::function<bool(Bytes&)> make;
};

bool WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out a late write error, which the stream's destructor would
    // swallow.
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 stands for wrong usage or an unknown case, 1 for an archive that cannot be read
    // or a copy that cannot be made or written.
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: archivedamage <archive>                  lists the cases\n"
                     "       archivedamage <archive> <case> <file>    writes one case's copy\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const Bytes original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    VeskVFS::KVeskVFS archive;
    if (original.size() < sizeof(KVeskHeader) || FAILED(archive.Open(argv[1])) || archive.Directory().empty()) {
        std::cerr << "archivedamage: " << argv[1] << " is not a readable archive\n";
        return 1;
    }
    KVeskHeader header;
    std::memcpy(&header, original.data(), sizeof header);
    // Widening the first operand makes the sum a std::size_t rather than a 32-bit one.
    const std::size_t dataStart = std::size_t{header.directoryOffset} + header.directorySize;
    const Parts whole{Bytes(original.begin(), original.begin() + header.directoryOffset), archive.Directory(),
                      Bytes(original.begin() + static_cast<std::ptrdiff_t>(dataStart), original.end())};

    // Each case makes its copy from the original bytes, or from the parts with the directory
    // encoded again.
    std::vector<Case> cases;
    // For damage at known places in the file: the copy keeps the original layout except where the
    // damage changes it.
    auto edited = [&](std::string name, std::string what, std::function<void(Bytes&)> damage) {
        cases.push_back({std::move(name), std::move(what), [&original, damage](Bytes& bytes) {
                             bytes = original;
                             damage(bytes);
                             return true;
                         }});
    };
    // For damage inside the directory's entries, which are compressed in the file and so cannot be
    // edited in place. Each run starts from a fresh copy of the parts, leaving whole unchanged for
    // the other cases.
    auto reassembled = [&](std::string name, std::string what, std::function<void(Parts&)> damage) {
        cases.push_back({std::move(name), std::move(what), [&whole, damage](Bytes& bytes) {
                             Parts parts = whole;
                             damage(parts);
                             return Assemble(parts, bytes);
                         }});
    };
    auto headerField = [](Bytes& bytes, std::size_t offset, DWORD value) {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    };

    for (const ListedEntry& listed : ListEntries(archive)) {
        const KVeskEntry& entry = *listed.entry;
        // Folders have no stored bytes of their own, and a member of one byte would be cut to
        // nothing.
        if (entry.isDirectory || entry.size < 2 || entry.offset >= whole.data.size())
            continue;
        // The subtraction needs listed.entry to point into the archive's own directory array. The
        // index then also fits the copy in whole, which has the same order.
        const std::size_t i = static_cast<std::size_t>(listed.entry - archive.Directory().data());
        const std::string id = "member" + std::to_string(i);
        // Only the recorded size shrinks, and the bytes stay in the data area: a member of 1001
        // stored bytes is then read as its first 500.
        reassembled(id + "-truncated", listed.path + " cut to half its stored size",
                    [i](Parts& parts) { parts.directory[i].size /= 2; });
        // The entry is captured by value, so the closure does not depend on the listing, which is
        // gone after the loop. With offset 100 and size 51 the flipped byte is 125.
        reassembled(id + "-flipped", listed.path + " with a bit flipped in its stored bytes", [entry](Parts& parts) {
            parts.data[entry.offset + entry.size / 2] ^= 0x10;
        });
    }
    edited("header-cut", "the file ends inside its header", [](Bytes& b) { b.resize(12); });
    edited("header-magic", "a wrong magic", [](Bytes& b) { b[0] ^= 0x20; });
    edited("header-directory-outside", "a directory offset past the end of the file",
           [=](Bytes& b) { headerField(b, offsetof(KVeskHeader, directoryOffset), 0xFFFFFF00u); });
    edited("header-directory-huge", "a directory size far larger than the file",
           [=](Bytes& b) { headerField(b, offsetof(KVeskHeader, directorySize), 0x7FFFFFFFu); });
    edited("filter-unknown", "an unknown filter id", [](Bytes& b) { b[sizeof(KVeskHeader)] ^= 0xFF; });
    // The filter record follows the header and starts with its GUID, so the parameter length lies
    // just behind that.
    edited("filter-params-huge", "filter parameters longer than the file",
           [=](Bytes& b) { headerField(b, sizeof(KVeskHeader) + sizeof(GUID), 0xFFFFFFF0u); });
    // Hits the compressed bytes, so the decoder itself meets the damage; the reassembled cases
    // have a directory that decodes and lies only in its contents.
    edited("directory-flipped", "a bit flipped in the stored directory",
           [header](Bytes& b) { b[header.directoryOffset + header.directorySize / 2] ^= 0x10; });
    // The directory stays whole while the later members lose their bytes: of 1000 data bytes, the
    // first 500 remain.
    edited("data-cut", "the file ends half-way through its data",
           [&whole, dataStart](Bytes& b) { b.resize(dataStart + whole.data.size() / 2); });
    reassembled("directory-cycle", "every folder holds the root folder and itself", [](Parts& parts) {
        for (std::size_t i = 0; i < parts.directory.size(); ++i)
            if (parts.directory[i].isDirectory) {
                // A folder's offset and size name a run of directory entries. Folder 5 gets offset
                // 0 and size 6, so it holds entries 0 to 5, the root and itself among them.
                parts.directory[i].offset = 0;
                parts.directory[i].size = static_cast<DWORD>(i + 1);
            }
    });
    // Besides exceeding the file, this size wraps a 32-bit end position: offset 100 plus
    // 0xFFFFFFFF gives 99.
    reassembled("directory-sizes", "every member claims 4 GiB of stored bytes", [](Parts& parts) {
        for (KVeskEntry& entry : parts.directory)
            if (!entry.isDirectory)
                entry.size = 0xFFFFFFFFu;
    });
    // An end computed in 32 bits wraps here too: 0xFFFFFFF0 plus a size of 0x20 gives 0x10.
    reassembled("directory-offsets", "every member lies past the end of the data", [](Parts& parts) {
        for (KVeskEntry& entry : parts.directory)
            if (!entry.isDirectory)
                entry.offset = 0xFFFFFFF0u;
    });
    reassembled("directory-names", "no name ends within its entry", [](Parts& parts) {
        // Starts at 1 to leave the root entry's name alone; filling the whole field leaves no
        // terminating zero.
        for (std::size_t i = 1; i < parts.directory.size(); ++i)
            std::memset(parts.directory[i].entryName, 'a', sizeof parts.directory[i].entryName);
    });

    if (argc == 2) {
        for (const Case& c : cases)
            std::cout << c.name << '\t' << c.what << '\n';
        return 0;
    }
    for (const Case& c : cases) {
        if (c.name != argv[2])
            continue;
        Bytes bytes;
        if (!c.make(bytes) || !WriteFile(argv[3], bytes)) {
            std::cerr << "archivedamage: cannot write " << argv[3] << "\n";
            return 1;
        }
        return 0;
    }
    std::cerr << "archivedamage: no case " << argv[2] << "\n";
    return 2;
}

// The installed resource archive, opened through the saver's own reader, with a helper that gives
// a member's bytes.
#pragma once

#include <archive/KVeskVFS.h>

#include <cstdint>
#include <string>
#include <vector>

class InstalledArchive {
public:
    InstalledArchive() { opened = vfs.Open(TALVERA_STAGE_DIR "/resources") >= 0 && !vfs.Directory().empty(); }

    bool Opened() const { return opened; }
    const VeskVFS::KVeskVFS& Archive() const { return vfs; }

    // The member's bytes; false when it is missing or does not decode.
    bool Read(const std::string& path, std::vector<std::uint8_t>& bytes)
    {
        VeskVFS::KVeskFile file;
        if (vfs.OpenFile(path.c_str(), file) < 0 || !file.data)
            return false;
        bytes.assign(file.data, file.data + file.size);
        return true;
    }

private:
    VeskVFS::KVeskVFS vfs;
    bool opened = false;
};

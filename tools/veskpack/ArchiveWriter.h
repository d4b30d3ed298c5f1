// Lays out and writes resource archives: a tree of files and folders, stored plain, under
// the XOR cipher or LZMA-compressed, with a breadth-first directory in which every
// folder's children are contiguous.
#pragma once

#include <archive/KVeskEntry.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class ArchiveFilter { None, Xor, Lzma };

class ArchiveWriter {
public:
    // extensions (without their dots) are the members the LZMA filter compresses; none
    // means every member. Only the LZMA filter takes a list.
    ArchiveWriter(ArchiveFilter filter, std::vector<std::string> extensions);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Adds a file (empty files are fine) or a folder at a "/"-separated path; the folders on
    // the way are made. False with a message for a name the archive cannot hold: longer than
    // 34 characters, empty, "." or "..", containing "\", or already there in any case.
    bool AddFile(const std::string& path, std::vector<std::uint8_t> bytes, std::string& error);
    bool AddFolder(const std::string& path, std::string& error);

    // The archive's bytes; false with a message when it cannot be made.
    bool Build(std::vector<std::uint8_t>& archive, std::string& error) const;

    // Builds the archive and writes it to path through a temporary file beside it, so that a
    // failure leaves no half-written archive.
    bool Write(const std::string& path, std::string& error) const;

private:
    struct Node;
    // The folder at path, made where missing; shownPath names the request in messages.
    Node* Folder(const std::string& path, const std::string& shownPath, std::string& error);

    ArchiveFilter filter;
    std::vector<std::string> extensions;
    std::unique_ptr<Node> root;
};

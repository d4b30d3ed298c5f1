// Decodes a 50 MB LZMA member through KVeskVFS::OpenFile, the same stream with liblzma's own
// LZMA-alone decoder in this process (into a new buffer of the member's size, as OpenFile
// decodes) and with "xz -d", and prints how the times compare (the goals: within 1.05 of
// liblzma, within 1.0 of xz).
#include "BenchFigure.h"

#include <ArchiveWriter.h>
#include <archive/KVeskVFS.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <lzma.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 3;

// Asset-like bytes: stretches of text between stretches of noisy samples, so the stream
// holds literals, short and long matches as pictures and sounds do.
std::vector<std::uint8_t> Content(std::size_t size)
{
    static const char* const words[] = {"lake", "ice", "duck", "goose", "reed", "snow", "leaf", "rain", "cloud"};
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    std::uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    while (bytes.size() < size) {
        for (int line = 0; line < 128; ++line) {
            std::string text = std::to_string(next() % 5000) + " " + words[next() % 9] + " " + words[next() % 9] + "\n";
            bytes.insert(bytes.end(), text.begin(), text.end());
        }
        std::uint8_t level = static_cast<std::uint8_t>(next());
        for (int sample = 0; sample < 1024; ++sample) {
            level = static_cast<std::uint8_t>(level + static_cast<int>(next() % 7) - 3);
            bytes.push_back(level);
        }
    }
    bytes.resize(size);
    return bytes;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One run of "xz -dc --format=lzma file" with its output thrown away; -1 when it fails.
double TimeXz(const std::string& file)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"xz", "-dc", "--format=lzma", file.c_str(), nullptr};
    Clock::time_point start = Clock::now();
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, "xz", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return Milliseconds(Clock::now() - start);
}

// One decode of the LZMA-alone stream by liblzma alone into a new buffer of its decoded size;
// -1 when it fails or gives other bytes.
double TimeLiblzma(const BYTE* stored, DWORD storedSize, const std::vector<std::uint8_t>& content)
{
    Clock::time_point start = Clock::now();
    std::unique_ptr<std::uint8_t[]> output(new std::uint8_t[content.size()]);
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK)
        return -1;
    stream.next_in = stored;
    stream.avail_in = storedSize;
    stream.next_out = output.get();
    stream.avail_out = content.size();
    lzma_ret result = LZMA_OK;
    while (result == LZMA_OK && stream.avail_out != 0)
        result = lzma_code(&stream, LZMA_FINISH);
    const bool whole = stream.avail_out == 0 && (result == LZMA_OK || result == LZMA_STREAM_END);
    lzma_end(&stream);
    const double elapsed = Milliseconds(Clock::now() - start);
    return whole && std::memcmp(output.get(), content.data(), content.size()) == 0 ? elapsed : -1;
}

} // namespace

int main()
{
    const std::size_t size = 50u << 20;
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "talvera-archive-bench";
    std::filesystem::create_directories(folder);
    std::string archivePath = (folder / "resources").string();
    std::string streamPath = (folder / "member.lzma").string();

    std::printf("packing %zu MB ...\n", size >> 20);
    const std::vector<std::uint8_t> content = Content(size);
    {
        ArchiveWriter writer(ArchiveFilter::Lzma, {});
        std::string error;
        if (!writer.AddFile("music/season.bin", content, error) || !writer.Write(archivePath, error)) {
            std::fprintf(stderr, "cannot pack: %s\n", error.c_str());
            return 1;
        }
    }
    VeskVFS::KVeskVFS archive;
    if (archive.Open(archivePath.c_str()) != S_OK || archive.Directory().empty()) {
        std::fprintf(stderr, "cannot open the packed archive\n");
        return 1;
    }
    // The member is an LZMA-alone stream with its real size, which xz reads as it is.
    DWORD storedSize = 0;
    const BYTE* stored = archive.FindEntry("music/season.bin", storedSize);
    std::ofstream(streamPath, std::ios::binary).write(reinterpret_cast<const char*>(stored), storedSize);
    std::printf("member: %u stored bytes for %zu\n", storedSize, content.size());

    double ours = 1e30, liblzma = 1e30, theirs = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        Clock::time_point start = Clock::now();
        VeskVFS::KVeskFile file;
        HRESULT hr = archive.OpenFile("music/season.bin", file);
        double elapsed = Milliseconds(Clock::now() - start);
        if (hr != S_OK || file.size != content.size() || std::memcmp(file.data, content.data(), file.size) != 0) {
            std::fprintf(stderr, "OpenFile did not give the member back (0x%08X)\n", static_cast<unsigned>(hr));
            return 1;
        }
        ours = std::min(ours, elapsed);
        double own = TimeLiblzma(stored, storedSize, content);
        if (own < 0) {
            std::fprintf(stderr, "liblzma did not decode the member's stream\n");
            return 1;
        }
        liblzma = std::min(liblzma, own);
        double xz = TimeXz(streamPath);
        if (xz < 0) {
            std::fprintf(stderr, "xz -d failed on the member's stream\n");
            return 1;
        }
        theirs = std::min(theirs, xz);
    }
    std::filesystem::remove_all(folder);
    std::printf("KVeskVFS::OpenFile %.1f ms, liblzma in-process %.1f ms, xz -d %.1f ms (best of %d)\n", ours, liblzma,
                theirs, kRounds);
    std::printf("ratios %.3f to liblzma (goal: 1.05 or less), %.3f to xz (goal: 1.0 or less)\n", ours / liblzma,
                ours / theirs);
    PrintFigure("archive LZMA read / liblzma's decode in-process", "<= 1.05", ours / liblzma <= 1.05, "%.3f",
                ours / liblzma);
    PrintFigure("archive LZMA read / xz -d", "<= 1.00", ours / theirs <= 1.0, "%.3f", ours / theirs);
    return 0;
}

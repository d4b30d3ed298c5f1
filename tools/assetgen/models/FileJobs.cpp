/*
 * Starts one thread per job, which makes the job's folders, calls make and writes the bytes, then
 * joins them all and returns the shared flag. A job that fails does not stop the others.
 */
#include <assetgen/models/FileJobs.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace assetgen {

bool RunFileJobs(const std::string& outDir, const std::vector<FileJob>& jobs)
{
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    for (const FileJob& job : jobs) {
        threads.emplace_back([&outDir, &job, &ok] {
            const std::filesystem::path path = std::filesystem::path(outDir) / job.path;
            std::error_code error;
            std::filesystem::create_directories(path.parent_path(), error);
            const std::vector<std::uint8_t> bytes = job.make();
            std::FILE* file = bytes.empty() ? nullptr : std::fopen(path.c_str(), "wb");
            const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            // The order matters: a null file skips fclose, and an open one is closed even when the
            // write fell short.
            if (!file || std::fclose(file) != 0 || !written) {
                std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
                ok = false;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    return ok;
}

} // namespace assetgen

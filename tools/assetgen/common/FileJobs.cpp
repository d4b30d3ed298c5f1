/*
 * Each job's bytes are made and written on a RunParallel worker, and failures are gathered into
 * one atomic flag, so a job that fails does not stop the others.
 */
#include <assetgen/common/FileJobs.h>

#include <assetgen/common/RunParallel.h>
#include <assetgen/common/WriteFile.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

namespace assetgen {

bool WriteGenerated(const std::string& outDir, const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path file = std::filesystem::path(outDir) / path;
    std::error_code error;
    // The error code keeps a file system failure from throwing; a folder that is missing then
    // shows up as a failed write.
    std::filesystem::create_directories(file.parent_path(), error);
    if (!bytes.empty() && WriteFile(file.string(), bytes))
        return true;
    std::fprintf(stderr, "assetgen: cannot write %s\n", file.c_str());
    return false;
}

bool RunFileJobs(const std::string& outDir, const std::vector<FileJob>& jobs)
{
    std::atomic<bool> ok{true};
    RunParallel(jobs.size(), [&](std::size_t j) {
        if (!WriteGenerated(outDir, jobs[j].path, jobs[j].make()))
            ok = false;
    });
    return ok;
}

} // namespace assetgen

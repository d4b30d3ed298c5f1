#include <assetgen/common/FileJobs.h>

#include <assetgen/common/RunParallel.h>
#include <assetgen/common/WriteFile.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

namespace assetgen {

bool RunFileJobs(const std::string& outDir, const std::vector<FileJob>& jobs)
{
    std::atomic<bool> ok{true};
    RunParallel(jobs.size(), [&](std::size_t j) {
        const std::filesystem::path path = std::filesystem::path(outDir) / jobs[j].path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        const std::vector<std::uint8_t> bytes = jobs[j].make();
        if (bytes.empty() || !WriteFile(path.string(), bytes)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            ok = false;
        }
    });
    return ok;
}

} // namespace assetgen

// Writes generated files into the output folder, made in parallel on every core, so that the
// generator uses them all; the bytes of a file depend only on its job, never on the order in
// which the jobs run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct FileJob {
    std::string path; // archive path under the output folder
    std::function<std::vector<std::uint8_t>()> make; // empty bytes: the file cannot be made
};

// Writes one generated file at path under the output folder, making its folders; false, with a
// line on standard error, when the bytes are empty (the file could not be made) or not written.
bool WriteGenerated(const std::string& outDir, const std::string& path, const std::vector<std::uint8_t>& bytes);

// False, with a line on standard error for each, when a file cannot be made or written.
bool RunFileJobs(const std::string& outDir, const std::vector<FileJob>& jobs);

} // namespace assetgen

// Two runs of the generator write the same files, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> ReadTree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), root).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return files;
}

TEST(Assetgen, WritesTheSameBytesOnEveryRun)
{
    const fs::path base = fs::temp_directory_path() / ("assetgen_twice_" + std::to_string(::getpid()));
    std::map<std::string, std::string> runs[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path out = base / std::to_string(i);
        const std::string command = std::string("\"") + ASSETGEN_PROGRAM + "\" \"" + out.string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        runs[i] = ReadTree(out);
    }
    fs::remove_all(base);
    ASSERT_FALSE(runs[0].empty());
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (const auto& [path, bytes] : runs[0]) {
        auto other = runs[1].find(path);
        ASSERT_NE(other, runs[1].end()) << path;
        EXPECT_TRUE(bytes == other->second) << path << " differs between runs";
    }
}

} // namespace

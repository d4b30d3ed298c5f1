// Two runs of the picture generator write the same files, byte for byte (the models and sounds
// test their own runs).
#include <assetgen/pictures/Pictures.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;

// Keys are paths relative to root, so trees written under different roots can be compared name by
// name.
std::map<std::string, std::string> ReadTree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) {
            // Binary mode keeps the bytes exactly as written, with no newline translation.
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), root).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return files;
}

TEST(Pictures, ASecondRunWritesTheSameBytes)
{
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path base = fs::temp_directory_path() / ("pictures_twice_" + std::to_string(::getpid()));
    std::map<std::string, std::string> runs[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path out = base / std::to_string(i);
        ASSERT_TRUE(assetgen::WritePictures(out.string()));
        runs[i] = ReadTree(out);
    }
    // Both trees are already in memory, so the folders can go before anything is compared.
    fs::remove_all(base);
    ASSERT_FALSE(runs[0].empty());
    // Equal counts, plus each path of the first run being found in the second, mean neither run
    // wrote an extra file.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (const auto& [path, bytes] : runs[0]) {
        auto other = runs[1].find(path);
        ASSERT_NE(other, runs[1].end()) << path;
        EXPECT_TRUE(bytes == other->second) << path << " differs between runs";
    }
}

} // namespace

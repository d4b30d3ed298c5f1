// The veskpack program as the build and a user run it.
#include <platform/win32/tests/temp_folder.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace {

// The result of one run of the program; status is -1 when it could not be started or did not exit
// normally.
struct Outcome {
    int status;
    std::string output; // standard output and standard error
};

// Runs the program through the shell, so arguments is shell text and paths in it go through
// Quoted. The redirection merges standard error into the output read here.
Outcome Veskpack(const std::string& arguments)
{
    std::string command = std::string(VESKPACK_PROGRAM) + " " + arguments + " 2>&1";
    Outcome run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[512];
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    int status = pclose(pipe);
    // The exit code can be read from the status only after a normal exit, not after a signal.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The quotes keep a path with spaces together as one argument.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

TEST(Veskpack, PacksListsAndExtractsInEveryFilterMode)
{
    TempFolder folder;
    folder.Write("tree/01/events.xml", "<events/>");
    folder.Write("tree/music/summer.ogg", std::string(5000, 'o'));
    folder.Write("tree/empty.txt", "");
    // The last value carries a second option along. Its list leaves out txt, so empty.txt is
    // stored as it is there.
    for (const std::string filter : {"none", "xor", "lzma --ext ogg,xml"}) {
        std::filesystem::path archive = folder.path / "resources";
        std::filesystem::path out = folder.path / "out";
        // Extraction does not overwrite files, so what the previous filter left must go first.
        std::filesystem::remove_all(out);
        Outcome pack = Veskpack("pack " + Quoted(folder.path / "tree") + " " + Quoted(archive) + " --filter " + filter);
        ASSERT_EQ(pack.status, 0) << pack.output;
        Outcome list = Veskpack("--list " + Quoted(archive));
        EXPECT_EQ(list.status, 0) << list.output;
        // Sizes are right-aligned in columns of twelve: eight spaces and four digits.
        EXPECT_NE(list.output.find("        5000"), std::string::npos) << list.output;
        EXPECT_NE(list.output.find("  music/summer.ogg\n"), std::string::npos) << list.output;
        Outcome extract = Veskpack("--extract " + Quoted(archive) + " " + Quoted(out));
        ASSERT_EQ(extract.status, 0) << extract.output;
        std::ifstream in(out / "music/summer.ogg", std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        EXPECT_EQ(content.str(), std::string(5000, 'o')) << filter;
        EXPECT_TRUE(std::filesystem::exists(out / "empty.txt"));
    }
}

TEST(Veskpack, OverlongNameFailsWithAClearMessage)
{
    TempFolder folder;
    // One character over the limit of 34.
    std::string name(35, 'n');
    folder.Write("tree/" + name, "x");
    Outcome pack = Veskpack("pack " + Quoted(folder.path / "tree") + " " + Quoted(folder.path / "resources"));
    EXPECT_EQ(pack.status, 1);
    EXPECT_EQ(pack.output, "veskpack: name longer than 34 characters: " + name + "\n");
    // The name is refused while the folder is read, before anything is written.
    EXPECT_FALSE(std::filesystem::exists(folder.path / "resources"));
}

TEST(Veskpack, ReadingSomethingThatIsNoArchiveFails)
{
    TempFolder folder;
    folder.Write("not-an-archive", "plain text, no magic");
    EXPECT_EQ(Veskpack("--list " + Quoted(folder.path / "not-an-archive")).status, 1);
    EXPECT_EQ(Veskpack("--list " + Quoted(folder.path / "missing")).status, 1);
    // Status 2 marks a wrong command line. The unknown filter is refused during option parsing, so
    // it does not matter that the folder "a" was never made.
    EXPECT_EQ(Veskpack("pack only-one-argument").status, 2);
    EXPECT_EQ(Veskpack("pack a b --filter zip").status, 2);
}

} // namespace

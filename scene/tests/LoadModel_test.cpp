// Models read from the archive: only paths ending in ".x" (in either case) are models, and a
// model file that is missing ends the run.
#include "SceneContent.h"

#include <scene/CTalveraEngine.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// temp is declared before folder because folder is a reference into it, and members are built in
// the order of their declaration.
class LoadModel : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directory(folder / "resources");
        // All three files hold the same valid model, so only the name can decide whether one is
        // loaded.
        std::ofstream(folder / "resources" / "bird.X") << kSwiftModel;
        std::ofstream(folder / "resources" / "bird.xml") << kSwiftModel;
        std::ofstream(folder / "resources" / "bird") << kSwiftModel;
        ASSERT_TRUE(engine.OpenResources(folder.c_str()));
    }
    TempFolder temp;
    const fs::path& folder = temp.path;
    CTalveraEngine engine;
    CD3DModel model;
};

TEST_F(LoadModel, APathEndingInACapitalXIsAModel)
{
    EXPECT_EQ(engine.LoadModel("bird.X", model), 1);
    ASSERT_NE(model.controller, nullptr);
    EXPECT_EQ(model.controller->GetTime(), 0.0f);
    EXPECT_FALSE(engine.errorFlag);
}

TEST_F(LoadModel, OtherPathsAreNotOpened)
{
    EXPECT_EQ(engine.LoadModel("bird.xml", model), 0);
    EXPECT_EQ(engine.LoadModel("bird", model), 0);
    // No such file exists, yet the flag stays clear: the extension is judged before absence can
    // count as an error.
    EXPECT_EQ(engine.LoadModel("missing.xml", model), 0);
    EXPECT_FALSE(engine.errorFlag);
    EXPECT_EQ(model.controller, nullptr);
}

TEST_F(LoadModel, AMissingModelSetsTheErrorFlag)
{
    // This fixture does not write swift.x, and its lower-case ending gets it past the extension
    // check.
    EXPECT_EQ(engine.LoadModel("swift.x", model), 0);
    EXPECT_TRUE(engine.errorFlag);
}

} // namespace

// Models read from the archive: only paths ending in ".x" (in either case) are models, and a
// model file that is missing ends the run.
#include <scene/CTalveraEngine.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A frame holding one triangle, with an animation set "fly" that turns it.
constexpr const char* kBird = R"(xof 0303txt 0032
Frame Bird {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Mesh Body { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }
}
AnimationSet fly {
  Animation { {Bird}
    AnimationKey { 0; 2; 0;4;1,0,0,0;;, 4800;4;0,0,1,0;;; }
  }
}
)";

class LoadModel : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/talvera-models-XXXXXX";
        folder = mkdtemp(pattern);
        fs::create_directory(folder / "resources");
        std::ofstream(folder / "resources" / "bird.X") << kBird;
        std::ofstream(folder / "resources" / "bird.xml") << kBird;
        std::ofstream(folder / "resources" / "bird") << kBird;
        ASSERT_TRUE(engine.OpenResources(folder.c_str()));
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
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
    EXPECT_EQ(engine.LoadModel("missing.xml", model), 0);
    EXPECT_FALSE(engine.errorFlag);
    EXPECT_EQ(model.controller, nullptr);
}

TEST_F(LoadModel, AMissingModelSetsTheErrorFlag)
{
    EXPECT_EQ(engine.LoadModel("swift.x", model), 0);
    EXPECT_TRUE(engine.errorFlag);
}

} // namespace

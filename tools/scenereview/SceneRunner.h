// The real scene engine run in this process on the real device, for the review pictures, the
// frame benchmark and the picture tests: it reads its content from an install folder, its
// settings from a folder of its own (so the user's file is never rewritten), sets the year
// clock directly before each frame, steps a fixed frame time, and reads the back buffer back.
#pragma once

#include <scene/CTalveraEngine.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One picture of the back buffer: width * height pixels 0xAARRGGBB, rows from the top.
struct ScenePicture {
    float month = 0.0f;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

class SceneRunner : public CTalveraEngine {
public:
    struct Plan {
        std::string contentFolder;  // holds "resources"
        int scene = 1;              // the engine's scene numbering, 1 .. 3
        unsigned width = 1024;
        unsigned height = 768;
        bool sound = false;
        bool music = false;
        std::vector<float> months;    // a picture at each, in this order
        int framesPerMonth = 1;       // frames drawn at a month before its picture
        double frameMs = 1000.0 / 30; // the frame time every frame steps
    };

    explicit SceneRunner(Plan plan);
    ~SceneRunner() override;

    // Runs the engine through its whole life; false when it could not open the content or ended
    // before every picture was taken (error says why).
    bool RunPlan(std::string& error);

    HRESULT ProcessFrame() override;

    // Called after each frame's drawing, before its picture is taken.
    std::function<void(SceneRunner&)> afterFrame;
    // Given each picture (taken after the last frame at each month); without it the pictures
    // are kept in pictures.
    std::function<void(SceneRunner&, ScenePicture&&)> onPicture;

    Plan plan;
    std::vector<ScenePicture> pictures;
    std::size_t picturesTaken = 0;
    std::size_t monthIndex = 0;
    int framesAtMonth = 0;
    HRESULT lastFrameResult = 0;

private:
    bool ReadBackBuffer(ScenePicture& picture);
    std::string settingsFolder;
};

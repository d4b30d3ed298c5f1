// The generated birds drawn through the real device under Xvfb, placed and seen as the scene
// places and sees them: each covers pixels of the picture.
#include "BirdPlacement.h"

#include <assetgen/models/Models.h>

#include "models/CD3DMesh.h"
#include "models/CD3DModel.h"

#include <framework/CTexManager6.h>
#include <framework/IDelegate.h>
#include <testing/DDrawFixture.h>
#include <testing/TestPictures.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Loads a model's textures from the generated files the way the scene does: the largest format
// with alpha, with a mip chain.
class FileTextures : public IDelegate {
public:
    FileTextures(CTexManager6& manager, std::filesystem::path folder) : manager(manager), folder(std::move(folder)) {}
    IDirect3DTexture2* LoadTexture(const char* name, const char* path) override
    {
        std::ifstream in(folder / path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!manager.LoadFromMemory(name, bytes.data(), static_cast<std::uint32_t>(bytes.size()), TEXCHOICE_LARGEST_ALPHA,
                                    TEXMEM_MANAGED, TEXFLAG_MIPMAP))
            return nullptr;
        return manager.GetTexture(name);
    }
    CTexManager6& manager;
    std::filesystem::path folder;
};

struct Sighting {
    friend void PrintTo(const Sighting& s, std::ostream* out) { *out << s.set << " at " << s.distance << " m"; }
    std::size_t bird;  // index into BirdPlacements()
    const char* set;
    float distance;    // metres from the eye
    int minimumPixels;
    int minimumGreen; // pixels of the drake's green head
};

std::string SightingName(const testing::TestParamInfo<Sighting>& info)
{
    const char* names[] = {"goose_swim", "goose_fly", "mallard_swim", "mallard_fly", "martin"};
    return names[info.param.bird];
}

class BirdOnDevice : public DDrawFixture, public testing::WithParamInterface<Sighting> {
protected:
    void SetUp() override
    {
        DDrawFixture::SetUp();
        StartImageLibrary();
        textures.Init(directDraw4, device);
    }
    void TearDown() override
    {
        textures.ReleaseAll();
        DDrawFixture::TearDown();
    }
    CTexManager6 textures;
};

TEST_P(BirdOnDevice, CoversPixelsAtTheScenesScale)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("birddevice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(assetgen::WriteModels(dir.string()));
    const BirdPlacement bird = BirdPlacements()[GetParam().bird];
    std::ifstream in(dir / bird.path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    FileTextures files(textures, dir);
    CD3DModel model;
    ASSERT_EQ(model.file.Load(text.data(), static_cast<std::uint32_t>(text.size()), &files, &model.controller), 0);
    std::filesystem::remove_all(dir);
    ASSERT_NE(model.file.firstChild->mesh->textures[0].texture, nullptr);
    ASSERT_EQ(model.controller->SetTrackAnimation(0, GetParam().set, 1.0f, 1), 0);
    model.controller->SetTime(0.1f);

    // The scene's camera: the eye a metre above the water, looking down at the bird straight ahead
    // at the distance, seen from its side. The field of view is narrowed so that the 64
    // pixels of the target see what 64 of 768 lines see in the scene's default view.
    const D3DVECTOR eye{0, 1, 0}, at{0, 0.15f, GetParam().distance}, up{0, 1, 0};
    D3DMATRIX view, projection, turn, world = bird.World();
    MatrixLookAtLH(&view, &eye, &at, &up);
    const float fov = 2 * std::atan(std::tan(26.62722f * 3.14159265f / 360) * kHeight / 768);
    MatrixPerspectiveFovLH(&projection, fov, 1.0f, 0.5f, 1000.0f);
    const D3DVECTOR yAxis{0, 1, 0};
    MatrixRotationAxis(&turn, &yAxis, 1.5708f);
    MatrixMultiply(&world, &world, &turn);
    world._43 += GetParam().distance;
    Clear(0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
    device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
    device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    EXPECT_EQ(model.file.Render(device, nullptr), 0);
    ASSERT_EQ(device->EndScene(), D3D_OK);

    int covered = 0, green = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Pixel p = Read(x, y);
            covered += p.g + p.r + p.b > 0 ? 1 : 0;
            green += p.g > p.r + 25 && p.g > p.b + 10 ? 1 : 0;
        }
    }
    EXPECT_GE(covered, GetParam().minimumPixels);
    EXPECT_GE(green, GetParam().minimumGreen);
    EXPECT_LT(covered, kWidth * kHeight / 2);
}

// Ducks and geese swim up to 20 metres from the eye in the near scene; the martins fly 10 to 80
// metres away.
INSTANTIATE_TEST_SUITE_P(Birds, BirdOnDevice,
                         testing::Values(Sighting{0, "swim", 20, 300, 0}, Sighting{1, "fly", 20, 300, 0},
                                         Sighting{2, "swim", 20, 200, 10}, Sighting{3, "fly", 20, 200, 5},
                                         Sighting{4, "fly", 30, 10, 0}),
                         SightingName);

} // namespace

// The device's drawing state turned into GLSL: the vertex format, the texture-stage cascade,
// the specular add and the alpha test form a compact key; each key's program is generated once
// and cached.
#pragma once

#include "gl.h"

#include <platform/d3dtypes.h>

#include <array>
#include <cstdint>
#include <unordered_map>

namespace ddraw {

constexpr int kStages = 8;
constexpr int kMaxTexCoords = 8;

// A pixel's centre lies at integer coordinates here and half a pixel further on in GL. The
// shift is a little under half a pixel so that an edge on a pixel centre never ties: pixels on
// a left or top edge are drawn, those on a right or bottom edge are not, as the platform's fill
// rule says (GL's own tie rule would flip top and bottom, since rows are stored top first).
constexpr float kPixelShift = 0.5f - 1.0f / 128.0f;

// Vertex attribute locations.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kDiffuseAttribute = 1;
constexpr GLuint kSpecularAttribute = 2;
constexpr GLuint kTexCoordAttribute = 3; // then one per set

struct StageKey {
    uint8_t colorOp = 0; // 0 ends the cascade (DISABLE)
    uint8_t colorArg1 = 0;
    uint8_t colorArg2 = 0;
    uint8_t alphaOp = 0;
    uint8_t alphaArg1 = 0;
    uint8_t alphaArg2 = 0;
    uint8_t texCoord = 0;
    uint8_t textured = 0; // a texture is set on the stage
};

struct ProgramKey {
    uint8_t pretransformed = 0;
    uint8_t diffuse = 0;
    uint8_t specular = 0;
    uint8_t texCoords = 0;
    uint8_t specularAdd = 0;
    uint8_t alphaFunc = 0; // a D3DCMPFUNC, 0 when the alpha test is off
    uint8_t padding[2] = {0, 0};
    std::array<StageKey, kStages> stages{};

    bool operator==(const ProgramKey& other) const;
};

struct ProgramKeyHash {
    size_t operator()(const ProgramKey& key) const;
};

struct FixedFunctionProgram {
    GLuint program = 0;
    GLint matrix = -1;   // world x view x projection x the GL clip mapping
    GLint viewport = -1; // x, y, 2 / width, 2 / height: pre-transformed vertices to clip space
    GLint textureFactor = -1;
    GLint alphaReference = -1;
};

class ProgramCache {
public:
    ProgramCache() = default;
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;
    ~ProgramCache();
    // The program for the key, generated on first use; null when it fails to build.
    const FixedFunctionProgram* Get(const ProgramKey& key);

private:
    std::unordered_map<ProgramKey, FixedFunctionProgram, ProgramKeyHash> programs_;
};

// True for the stage operations the generated programs carry out.
bool SupportedTextureOp(DWORD op);

} // namespace ddraw

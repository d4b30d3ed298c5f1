// The GL side of surfaces' pixels: a texture per colour surface (one for a whole mip chain), its
// levels made, filled from and read back into surface memory in the surface's own format, and
// copied between surfaces. Callers hold a GlScope; these functions leave the device's texture
// bindings as they were.
#pragma once

#include "formats.h"
#include "gl.h"

#include <platform/d3dtypes.h>

#include <cstddef>

namespace ddraw {

// A GL texture shared by the levels of a mip chain.
struct SharedTexture {
    GLuint id = 0;
    int levels = 1;
    ~SharedTexture();
};

// One level of a texture as surface memory holds it.
struct TextureLevel {
    Format format;
    int level;
    GLsizei width, height;
    long pitch; // bytes per row (per row of 4x4 blocks when compressed)
    const BYTE* pixels;
    std::size_t bytes;
};

// Makes the storage of one level (and the texture itself with its first level). Compressed
// formats are stored compressed where the driver takes DXT, else as RGBA8; a format without alpha
// reads alpha 1. False when GL runs out of memory.
bool AllocateTextureLevel(SharedTexture& texture, const TextureLevel& level, bool s3tc);
// Writes surface memory into its level.
void UploadTextureLevel(const SharedTexture& texture, const TextureLevel& level, bool s3tc);
// Reads a level back into surface memory (not for compressed formats, which are never drawn into).
void ReadTextureLevel(GLuint readFramebuffer, const SharedTexture& texture, const TextureLevel& level, BYTE* out);
// Copies a rectangle of one level into a rectangle of another, scaled with the nearest pixel.
void BlitTextureLevel(GLuint readFramebuffer, GLuint drawFramebuffer, GLuint source, int sourceLevel, const RECT& from,
                      GLuint destination, int destinationLevel, const RECT& to);

// Sets a sampler from one stage's texture-stage states (filters, addressing, border, level bias
// and the largest level).
void SetSamplerState(GLuint sampler, const DWORD* stageStates);
// Binds the texture (0: none) and sampler of a stage to its texture unit; leaves that unit active.
void BindStageTexture(int stage, GLuint texture, GLuint sampler);

} // namespace ddraw

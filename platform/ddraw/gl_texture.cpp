/*
 * Moves texture pixels between surface memory and OpenGL, one mip level at a time. A level is
 * given storage first and can then be filled, read back or blitted. Allocation and upload must be
 * told the same s3tc value, because it decides whether a DXT level is stored as blocks or as
 * decoded RGBA8. Uploads go through a texture unit of their own; reads and blits go through
 * framebuffers that the caller lends and that are detached again at the end. Filtering and
 * addressing live in sampler objects, which are bound next to the texture for each stage.
 */
#include "gl_texture.h"

#include "gl_state.h"

#include <cstring>
#include <vector>

namespace ddraw {

namespace {

// Texture unit used for uploads, so that the device's stage bindings stay as they are.
constexpr GLenum kUploadUnit = GL_TEXTURE0 + 15;

// Whatever is neither Dxt1 nor Dxt3 comes out as DXT5, so callers test IsCompressed first.
GLenum CompressedInternal(Format format)
{
    return format == Format::Dxt1   ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
           : format == Format::Dxt3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                    : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
}

} // namespace

// With id 0 no GL call is made; otherwise the last owner has to let go while the context is
// current.
SharedTexture::~SharedTexture()
{
    if (id)
        glDeleteTextures(1, &id);
}

bool AllocateTextureLevel(SharedTexture& texture, const TextureLevel& level, bool s3tc)
{
    glActiveTexture(kUploadUnit);
    // The first level allocated creates the texture, so levels has to be set by then. GL expects
    // far more levels by default and treats a short chain as incomplete under a mip filter; a
    // chain of 4 sets the maximum to 3.
    if (!texture.id) {
        glGenTextures(1, &texture.id);
        glBindTexture(GL_TEXTURE_2D, texture.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, texture.levels - 1);
        // Formats without alpha read alpha 1, whatever the fourth byte of their memory holds.
        if (!Info(level.format).alpha)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    } else {
        glBindTexture(GL_TEXTURE_2D, texture.id);
    }
    // The compressed path uploads the level's bytes along with making its storage, so that memory
    // must already exist. The other path passes no data and leaves the contents undefined until an
    // upload or a draw.
    if (IsCompressed(level.format) && s3tc)
        glCompressedTexImage2D(GL_TEXTURE_2D, level.level, CompressedInternal(level.format), level.width, level.height,
                               0, GLsizei(level.bytes), level.pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, level.level, GL_RGBA8, level.width, level.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    // Any GL error still recorded counts as failure, not just a lack of memory.
    return glGetError() == GL_NO_ERROR;
}

void UploadTextureLevel(const SharedTexture& texture, const TextureLevel& level, bool s3tc)
{
    glActiveTexture(kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, texture.id);
    const FormatInfo& info = Info(level.format);
    if (IsCompressed(level.format)) {
        if (s3tc) {
            glCompressedTexSubImage2D(GL_TEXTURE_2D, level.level, 0, 0, level.width, level.height,
                                      CompressedInternal(level.format), GLsizei(level.bytes), level.pixels);
        } else {
            // The storage is RGBA8 here, so the blocks are unpacked to four bytes a pixel: a 64 x
            // 64 level takes 16384 bytes. The rows are tightly packed, hence the row length of 0
            // below.
            std::vector<BYTE> bgra(static_cast<size_t>(level.width) * level.height * 4);
            DecodeDxt(level.format, level.pixels, unsigned(level.width), unsigned(level.height), bgra.data());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexSubImage2D(GL_TEXTURE_2D, level.level, 0, 0, level.width, level.height, GL_BGRA, GL_UNSIGNED_BYTE,
                            bgra.data());
        }
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // GL counts the row length in pixels, so a pitch of 256 bytes with 2-byte pixels gives
        // 128. This steps over any padding at the row ends.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(level.pitch / info.bytesPerPixel));
        glTexSubImage2D(GL_TEXTURE_2D, level.level, 0, 0, level.width, level.height, info.glFormat, info.glType,
                        level.pixels);
        // Pixel store settings belong to the context, not the texture; left as it is, this one
        // would skew later uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

// Attaches the level to the lent framebuffer and reads it in the surface's own layout, so out
// needs room for pitch times height bytes. The read framebuffer binding ends up at 0, not at what
// it was before.
void ReadTextureLevel(GLuint readFramebuffer, const SharedTexture& texture, const TextureLevel& level, BYTE* out)
{
    const FormatInfo& info = Info(level.format);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id, level.level);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, GLint(level.pitch / info.bytesPerPixel));
    glReadPixels(0, 0, level.width, level.height, info.glFormat, info.glType, out);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Detaching keeps the lent framebuffer from referring to a texture that may be deleted before
    // its next use.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

void BlitTextureLevel(GLuint readFramebuffer, GLuint drawFramebuffer, GLuint source, int sourceLevel, const RECT& from,
                      GLuint destination, int destinationLevel, const RECT& to)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source, sourceLevel);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, destination, destinationLevel);
    // The scissor test also clips blits, so a rectangle set for drawing would cut the copy short.
    // It stays off afterwards.
    glDisable(GL_SCISSOR_TEST);
    // Rows are stored top row first, so both rectangles keep their orientation as they are.
    glBlitFramebuffer(from.left, from.top, from.right, from.bottom, to.left, to.top, to.right, to.bottom,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The array is indexed directly by D3DTSS_ values, so it must reach the highest one read here.
void SetSamplerState(GLuint sampler, const DWORD* s)
{
    // GL folds the minification and mip filters into one value: linear with a point mip filter
    // becomes GL_LINEAR_MIPMAP_NEAREST. With any mip filter but point and linear, just the base
    // level is sampled.
    const bool linearMin = s[D3DTSS_MINFILTER] != D3DTFN_POINT;
    GLenum minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (s[D3DTSS_MIPFILTER] == D3DTFP_POINT)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (s[D3DTSS_MIPFILTER] == D3DTFP_LINEAR)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, s[D3DTSS_MAGFILTER] == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(Wrap(s[D3DTSS_ADDRESSU])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(Wrap(s[D3DTSS_ADDRESSV])));
    float border[4];
    ColorToFloats(s[D3DTSS_BORDERCOLOR], border);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    float bias;
    // The state holds the bits of a float in a DWORD, so they are copied, not converted:
    // 0x3F800000 means a bias of 1.0.
    std::memcpy(&bias, &s[D3DTSS_MIPMAPLODBIAS], sizeof bias);
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, bias);
    // The largest level allowed is the smallest level of detail in GL: a value of 2 keeps levels 0
    // and 1 from being sampled.
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(s[D3DTSS_MAXMIPLEVEL]));
}

void BindStageTexture(int stage, GLuint texture, GLuint sampler)
{
    // Textures bind to the active unit, samplers to a unit given by number. A bound sampler
    // overrides the texture's own filter and wrap settings.
    glActiveTexture(GL_TEXTURE0 + GLenum(stage));
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindSampler(GLuint(stage), sampler);
}

} // namespace ddraw

#include "jpeg_picture.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace oleimage {
namespace {

// libjpeg ends a failed decode through error_exit, which must not return: it jumps back to
// the decode's start.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf failed;
};

void JumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->failed, 1);
}

// Warnings about damaged data are no business of the program's standard error.
void StayQuiet(j_common_ptr) {}

// The decode itself; its locals are plain, so the error jump skips no destructor.
bool Decode(jpeg_decompress_struct& info, const BYTE* data, SIZE_T size, PicturePixels& out,
            std::vector<JSAMPLE>& row)
{
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxPictureSide ||
        info.image_height > kMaxPictureSide)
        return false;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.rgb.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    row.resize(static_cast<std::size_t>(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        const auto y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        std::uint32_t* pixel = out.rgb.data() + static_cast<std::size_t>(y) * out.width;
        for (int x = 0; x < out.width; ++x)
            pixel[x] = (std::uint32_t(row[3 * x]) << 16) | (std::uint32_t(row[3 * x + 1]) << 8) | row[3 * x + 2];
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool DecodeJpeg(const BYTE* data, SIZE_T size, PicturePixels& out)
{
    if (data == nullptr || size < 2 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpOnError;
    errors.base.output_message = StayQuiet;
    std::vector<JSAMPLE> row;
    volatile bool decoded = false;
    if (setjmp(errors.failed) == 0) {
        jpeg_create_decompress(&info);
        decoded = Decode(info, data, size, out, row);
    }
    jpeg_destroy_decompress(&info);
    if (!decoded)
        out = PicturePixels{};
    return decoded;
}

} // namespace oleimage

/*
 * Compresses a picture in memory by handing libjpeg one RGB row at a time; when the library fails,
 * it jumps back here instead of ending the process, and the caller gets an empty vector.
 */
#include "Jpeg.h"

#include <cstdio>
#include <cstdlib>
#include <csetjmp>
#include <jpeglib.h>

namespace assetgen {
namespace {

// libjpeg only knows the manager, so it must stay the first member: OnError casts its address back
// to the whole struct.
struct ErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1); }

} // namespace

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba, int quality)
{
    jpeg_compress_struct info{};
    ErrorExit error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * 3);
    // Must be armed before the first libjpeg call that can fail. rgb is built above it, so jumping
    // back skips no destructor.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* row = &rgba[static_cast<std::size_t>(info.next_scanline) * width * 4];
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[static_cast<std::size_t>(x) * 3 + c] = row[x * 4 + c];
        JSAMPROW line = rgb.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    // libjpeg allocates the buffer and leaves it to the caller, so the bytes are copied out before
    // it is freed.
    std::vector<std::uint8_t> file(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return file;
}

} // namespace assetgen

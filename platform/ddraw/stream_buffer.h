// A streaming GL buffer written front to back without waiting for draws still reading it: each
// write maps the next free range unsynchronised, and when the buffer is full the next write
// starts at the front and invalidates the whole buffer (the driver hands out fresh storage only
// while pending draws still read the old one).
#pragma once

#include "gl.h"

#include <cstddef>

namespace ddraw {

class StreamBuffer {
public:
    StreamBuffer(GLenum target, size_t capacity);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Copies the bytes into the buffer (left bound to its target) and returns their offset.
    size_t Write(const void* data, size_t size);
    GLuint Name() const { return buffer_; }

private:
    GLenum target_;
    GLuint buffer_ = 0;
    size_t capacity_;
    size_t offset_ = 0;
};

} // namespace ddraw

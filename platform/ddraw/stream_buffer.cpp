#include "stream_buffer.h"

#include <cstring>

namespace ddraw {

StreamBuffer::StreamBuffer(GLenum target, size_t capacity) : target_(target), capacity_(capacity)
{
    glGenBuffers(1, &buffer_);
    glBindBuffer(target_, buffer_);
    glBufferData(target_, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
}

StreamBuffer::~StreamBuffer() { glDeleteBuffers(1, &buffer_); }

size_t StreamBuffer::Write(const void* data, size_t size)
{
    glBindBuffer(target_, buffer_);
    GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
    if (size > capacity_) {
        while (capacity_ < size)
            capacity_ *= 2;
        glBufferData(target_, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
        offset_ = 0;
    } else if (offset_ + size > capacity_) {
        offset_ = 0;
    }
    const size_t at = offset_;
    // Starting again at the front: the whole buffer is given up, which lets the driver keep its
    // storage when no draw reads it any more (a new allocation for each round costs fresh pages).
    if (at == 0)
        access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
    void* target = glMapBufferRange(target_, GLintptr(at), GLsizeiptr(size), access);
    if (target) {
        std::memcpy(target, data, size);
        glUnmapBuffer(target_);
    } else {
        glBufferSubData(target_, GLintptr(at), GLsizeiptr(size), data);
    }
    offset_ = (at + size + 63) & ~size_t(63);
    return at;
}

} // namespace ddraw

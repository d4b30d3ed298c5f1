// A growable array of plain records: the key arrays of an animation and the animation list of a set.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

template <class T>
struct CGrowArray {
    static_assert(std::is_trivially_copyable_v<T>, "CGrowArray holds plain records");

    T* data = nullptr;
    std::uint32_t count = 0;
    std::uint32_t capacity = 0;

    CGrowArray() = default;
    CGrowArray(const CGrowArray& other) { *this = other; }
    CGrowArray& operator=(const CGrowArray& other)
    {
        if (this != &other) {
            SetSize(0, nullptr, 0, true);
            SetSize(other.count, other.data, 1, true);
        }
        return *this;
    }
    ~CGrowArray() { Free(); }

    // A count of 0 empties the array (and frees it with exact). Otherwise new storage of exactly
    // newCount elements is made when newCount exceeds the capacity, or differs from it with exact;
    // the old elements are kept and the rest of the new storage is taken from fill (advancing by
    // fillStep elements; step 0 repeats one value) when it is given.
    void SetSize(std::uint32_t newCount, const T* fill = nullptr, std::uint32_t fillStep = 0, bool exact = false)
    {
        if (newCount == 0) {
            count = 0;
            if (exact)
                Free();
            return;
        }
        if (newCount > capacity || (exact && newCount != capacity)) {
            T* storage = new T[newCount]();
            std::uint32_t kept = newCount < count ? newCount : count;
            if (kept)
                std::memcpy(static_cast<void*>(storage), data, sizeof(T) * kept);
            if (fill) {
                for (std::uint32_t i = kept; i < newCount; ++i, fill += fillStep)
                    storage[i] = *fill;
            }
            delete[] data;
            data = storage;
            capacity = newCount;
        }
        count = newCount;
    }

    void Free()
    {
        delete[] data;
        data = nullptr;
        count = 0;
        capacity = 0;
    }
};

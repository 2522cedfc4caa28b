#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Asks the kernel to back the whole 2 MiB pages within [data, data + bytes)
// with huge pages when they are first touched. A warm load fills columns of
// tens of megabytes front to back: with 4 KiB pages it takes a page fault
// every few hundred entries, with huge pages one every few hundred
// thousand. Only advice: nothing changes where the kernel does not take it.
void adviseHugePages(const void *data, std::size_t bytes);

// The same for the room a vector has reserved.
template<typename T>
void adviseHugePages(const std::vector<T> &column)
{
    adviseHugePages(column.data(), column.capacity() * sizeof(T));
}

// Room of `bytes` that starts on a 2 MiB boundary, advised as above, so
// that it is in huge pages from its first byte up to its last whole 2 MiB;
// null when there is no such room. Given back with releaseHugePageRoom().
void *allocateHugePageRoom(std::size_t bytes);
void releaseHugePageRoom(void *data, std::size_t bytes);

// An allocator for a table filled at once, as soon as it is made:
// adviseHugePages() leaves the unaligned head of a table in 4 KiB pages,
// each a page fault of its own when first touched (up to five hundred per
// table), this one only its tail beyond the last whole huge page. Smaller
// tables are allocated as usual.
template<typename T>
struct HugePageAllocator {
    using value_type = T;
    static constexpr std::size_t hugePage = std::size_t(2) << 20;

    HugePageAllocator() = default;
    template<typename U>
    HugePageAllocator(const HugePageAllocator<U> &) noexcept
    { }

    T *allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < hugePage)
            return static_cast<T *>(::operator new(bytes));
        if (void *room = allocateHugePageRoom(bytes))
            return static_cast<T *>(room);
        throw std::bad_alloc();
    }
    void deallocate(T *data, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < hugePage)
            ::operator delete(data);
        else
            releaseHugePageRoom(data, bytes);
    }

    template<typename U>
    friend bool operator==(const HugePageAllocator &, const HugePageAllocator<U> &)
    {
        return true;
    }
};

#pragma once

#include <cstddef>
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

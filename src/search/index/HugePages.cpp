#include "search/index/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
constexpr std::size_t smallPage = 4096;

}  // namespace

void adviseHugePages(const void *data, std::size_t bytes)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(hugePage - 1);
    if (data == nullptr || last <= first)
        return;
    madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

void *allocateHugePageRoom(std::size_t bytes)
{
    // Mapped with a huge page to spare, then trimmed to the boundary and
    // to the whole 4 KiB pages of `bytes`: no more memory than asked for
    // is ever touched.
    const std::size_t length = (bytes + smallPage - 1) & ~(smallPage - 1);
    void *mapped = mmap(nullptr, length + hugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    if (first > begin)
        munmap(mapped, first - begin);
    munmap(reinterpret_cast<void *>(first + length), begin + hugePage - first);
    void *room = reinterpret_cast<void *>(first);
    adviseHugePages(room, length);
    return room;
}

void releaseHugePageRoom(void *data, std::size_t bytes)
{
    munmap(data, (bytes + smallPage - 1) & ~(smallPage - 1));
}

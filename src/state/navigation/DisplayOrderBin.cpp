/*
 * Pools up to kKept vectors under m_mutex. share's deleter hands an order back through keep, and
 * it captures shared_from_this, so a bin must be owned by a shared_ptr.
 */
#include "state/navigation/DisplayOrderBin.h"

#include <algorithm>

DisplayOrder DisplayOrderBin::take(std::size_t size)
{
    DisplayOrder order;
    {
        const std::lock_guard lock(m_mutex);
        // The smallest kept order that is large enough, else the largest.
        const auto byCapacity = [](const DisplayOrder &a, const DisplayOrder &b) {
            return a.capacity() < b.capacity();
        };
        // With at most four kept vectors, sorting on every take costs little.
        std::sort(m_kept.begin(), m_kept.end(), byCapacity);
        const auto fits = std::find_if(m_kept.begin(), m_kept.end(), [size](const auto &each) {
            return each.capacity() >= size;
        });
        // With capacities 100 and 500, size 300 takes the 500. Size 800 also takes the 500, the
        // largest, and reserve then grows it.
        const auto chosen = fits != m_kept.end() ? fits : m_kept.end() - (m_kept.empty() ? 0 : 1);
        if (chosen != m_kept.end()) {
            order = std::move(*chosen);
            m_kept.erase(chosen);
        }
    }
    // clear keeps the capacity, so reserve reallocates only when the chosen memory is too small.
    order.clear();
    order.reserve(size);
    return order;
}

std::shared_ptr<const DisplayOrder> DisplayOrderBin::share(DisplayOrder order)
{
    return std::shared_ptr<const DisplayOrder>(
        new DisplayOrder(std::move(order)), [bin = shared_from_this()](const DisplayOrder *done) {
            // Made here, not const: its memory may be taken back.
            DisplayOrder *owned = const_cast<DisplayOrder *>(done);
            bin->keep(std::move(*owned));
            delete owned;
        });
}

void DisplayOrderBin::keep(DisplayOrder order)
{
    if (order.capacity() == 0)
        return;
    const std::lock_guard lock(m_mutex);
    if (m_kept.size() < kKept) {
        m_kept.push_back(std::move(order));
        return;
    }
    // The larger memory stays: it fits more of the orders to come.
    const auto smallest
        = std::min_element(m_kept.begin(), m_kept.end(), [](const auto &a, const auto &b) {
              return a.capacity() < b.capacity();
          });
    // With capacities 10, 20, 30 and 40 kept, an order of 25 replaces the 10, and an order of 5 is
    // dropped.
    if (smallest->capacity() < order.capacity())
        *smallest = std::move(order);
}

void DisplayOrderBin::takeKeptFrom(DisplayOrderBin &other)
{
    if (&other == this)
        return;
    std::vector<DisplayOrder> kept;
    {
        const std::lock_guard lock(other.m_mutex);
        // The other bin's lock is released before keep takes this bin's lock, so the two mutexes
        // are never held together.
        kept = std::exchange(other.m_kept, {});
    }
    for (DisplayOrder &each : kept)
        keep(std::move(each));
}

void DisplayOrderBin::prepare(std::size_t size)
{
    DisplayOrder order = take(size);
    // resize writes every position, which touches the pages now; keep retains the capacity.
    order.resize(size);
    keep(std::move(order));
}

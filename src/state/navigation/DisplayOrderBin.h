#pragma once

#include "state/navigation/DisplayList.h"

#include <memory>
#include <mutex>
#include <vector>

// The memory of display orders let go, kept for the next ones. A filter
// keystroke over 100,000 items writes an order of tens of thousands of
// positions; made fresh each time, its pages were faulted in one by one, some
// sixty faults at tens of microseconds each on a virtual machine, more than
// the matching itself. Orders shared through a bin come back to it when
// their last holder lets them go, on whatever thread that is.
class DisplayOrderBin : public std::enable_shared_from_this<DisplayOrderBin> {
public:
    // An empty order with room for `size` positions, in kept memory when
    // the bin has some.
    DisplayOrder take(std::size_t size);
    // `order`, shared; its memory comes back to this bin at the end.
    std::shared_ptr<const DisplayOrder> share(DisplayOrder order);
    // Keeps memory for an order of `size` positions, touched now (on the
    // calling thread) so that filling it later faults nothing.
    void prepare(std::size_t size);
    // Keeps the memory `other` keeps, as far as there is room.
    void takeKeptFrom(DisplayOrderBin &other);

private:
    void keep(DisplayOrder order);

    // A few: the orders of the kept filter results are still held.
    static constexpr std::size_t kKept = 4;
    std::mutex m_mutex;
    std::vector<DisplayOrder> m_kept;
};

/*
 * Hands out UUIDs whose last byte counts up from one, one per make() call.
 */
#pragma once

#include "model/basics/UuidSource.h"

// UUIDs 00000000-0000-0000-0000-000000000001, ...2, ... in order.
class SequentialUuidSource final : public UuidSource {
public:
    QUuid make() override { return QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ++m_last); }

private:
    uchar m_last = 0;
};

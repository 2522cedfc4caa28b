#pragma once

#include "services/desktop/FinderHandoff.h"

// A file manager hand-off that shows nothing: for tests that never reveal.
class NoFinder final : public FinderHandoff {
public:
    void reveal(const QString &, NotRevealed) override { }
};

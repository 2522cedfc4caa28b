#pragma once

#include "services/desktop/FinderHandoff.h"

class Desktop;

class DefaultFinderHandoff final : public FinderHandoff {
public:
    explicit DefaultFinderHandoff(Desktop &desktop);
    void reveal(const QString &path) override;

private:
    Desktop &m_desktop;
};

#pragma once

#include <QString>

// Shows an item selected in the desktop's file manager. Cannot fail.
class FinderHandoff {
public:
    virtual ~FinderHandoff() = default;
    virtual void reveal(const QString &path) = 0;
};

#pragma once

#include "support/EnvironmentOverride.h"

#include <QString>

// Points XDG_DATA_HOME (where the home trash lives) at `dataHome` while it
// lives.
class DataHomeOverride {
public:
    explicit DataHomeOverride(const QString &dataHome)
        : m_override {{"XDG_DATA_HOME", dataHome.toUtf8()}}
    { }

private:
    EnvironmentOverride m_override;
};

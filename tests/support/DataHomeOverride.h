#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Points XDG_DATA_HOME (where the home trash lives) at `dataHome` while it
// lives.
class DataHomeOverride {
public:
    explicit DataHomeOverride(const QString &dataHome)
        : m_saved(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
    }
    ~DataHomeOverride() { qputenv("XDG_DATA_HOME", m_saved); }
    DataHomeOverride(const DataHomeOverride &) = delete;
    DataHomeOverride &operator=(const DataHomeOverride &) = delete;

private:
    QByteArray m_saved;
};

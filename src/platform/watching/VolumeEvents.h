#pragma once

#include <QObject>
#include <QString>

// Volumes mounted and unmounted while the program runs. Signals are emitted
// on the thread the object lives on, with the mount point's path.
class VolumeEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void volumeMounted(const QString &mountPoint);
    void volumeUnmounted(const QString &mountPoint);
};

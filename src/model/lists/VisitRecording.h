#pragma once

#include <QString>

// What a navigator reports each folder it enters to. The visit-history store
// implements it; a navigator without one records nothing.
class VisitRecording {
public:
    virtual ~VisitRecording() = default;
    // `folder` is the folder's absolute path as the navigator entered it.
    virtual void recordVisit(const QString &folder) = 0;
};

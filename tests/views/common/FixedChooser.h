#pragma once

#include "views/common/DestinationChooser.h"

#include <QTimer>

// Answers every chooser with one folder, on the next turn as the real one
// does, as a user picking it would.
class FixedChooser final : public DestinationChooser {
public:
    QString folder;
    void choose(QWidget *owner, const Request &, Chosen chosen) override
    {
        QTimer::singleShot(0, owner, [folder = folder, chosen] { chosen(folder); });
    }
};

#pragma once

#include <QString>

// One planned move or copy.
struct TransferOperation {
    QString source;  // absolute path of the item to move or copy
    QString destination;  // its new path: destination folder + name
    // Whatever stands at `destination` goes to the Trash before the transfer.
    bool overwriteExisting = false;

    friend bool operator==(const TransferOperation &, const TransferOperation &) = default;
};

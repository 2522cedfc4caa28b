#pragma once

#include "services/desktop/FinderHandoff.h"

class Desktop;
class FileOpener;

// Reveals through the desktop's file manager; where none answers, the item's
// folder goes to `opener`, which refuses it (no application opens folders)
// as it refuses a file.
class DefaultFinderHandoff final : public FinderHandoff {
public:
    // Both must outlive the handoff and every reveal it starts.
    DefaultFinderHandoff(Desktop &desktop, FileOpener &opener);
    void reveal(const QString &path, NotRevealed notRevealed) override;

private:
    Desktop &m_desktop;
    FileOpener &m_opener;
};

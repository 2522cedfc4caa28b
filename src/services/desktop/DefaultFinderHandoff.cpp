/*
 * Asks the desktop to reveal a path and, when the desktop cannot, opens the path's parent folder
 * through the file opener, reporting only that opener's failure.
 */
#include "services/desktop/DefaultFinderHandoff.h"

#include "model/files/PathMapping.h"
#include "platform/desktop/Desktop.h"

DefaultFinderHandoff::DefaultFinderHandoff(Desktop &desktop, FileOpener &opener)
    : m_desktop(desktop)
    , m_opener(opener)
{ }

void DefaultFinderHandoff::reveal(const QString &path, NotRevealed notRevealed)
{
    FileOpener *opener = &m_opener;
    m_desktop.reveal(path, [opener, path, notRevealed = std::move(notRevealed)] {
        // A path without a parent, such as the root, is opened itself.
        const QString folder = parentPath(path).value_or(path);
        opener->open(folder, [folder, notRevealed](const FileOpenFailure &reason) {
            // An empty callback is allowed; such a failure then goes untold.
            if (notRevealed)
                notRevealed(folder, reason);
        });
    });
}

#pragma once

#include "services/desktop/FileOpener.h"

class ApplicationRegistry;
class Desktop;

// Opens through the desktop. A link that leads nowhere, or a file whose type
// no application of `applications` takes, is not handed on: the desktop's
// opener would fail where nobody sees it. Where the desktop has no opener, or
// its opener finds no application for the file, the default application of
// `applications` is started on it; only when that fails too is the user
// told, with the reason it did not start. An application the desktop's
// opener started and that then failed is not followed by another: it has
// spoken for itself, and a second start would show the file, or its error,
// twice. Where the opener fails because the default application runs in a
// terminal and there is none, which it tells nobody the window can see, the
// user is told that reason, and nothing is started.
class DefaultFileOpener final : public FileOpener {
public:
    // Both must outlive the opener and every open it started.
    DefaultFileOpener(Desktop &desktop, ApplicationRegistry &applications);
    void open(const QString &path, NotOpened notOpened) override;

private:
    Desktop &m_desktop;
    ApplicationRegistry &m_applications;
};

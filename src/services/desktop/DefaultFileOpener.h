#pragma once

#include "services/desktop/FileOpener.h"

class ApplicationRegistry;
class Desktop;

// Opens through the desktop. A link that leads nowhere, or a file whose type
// no application of `applications` takes, is not handed on: the desktop's
// opener would fail where nobody sees it. Where the desktop cannot open the
// file, the default application of `applications` is started on it; only
// when that fails too is the user told, with the reason it did not start.
class DefaultFileOpener final : public FileOpener {
public:
    // Both must outlive the opener and every open it started.
    DefaultFileOpener(Desktop &desktop, ApplicationRegistry &applications);
    void open(const QString &path, NotOpened notOpened) override;

private:
    Desktop &m_desktop;
    ApplicationRegistry &m_applications;
};

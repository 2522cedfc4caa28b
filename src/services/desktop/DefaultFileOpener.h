#pragma once

#include "services/desktop/FileOpener.h"

class ApplicationRegistry;
class Desktop;

// Opens through the desktop. A link that leads nowhere, or a file whose type
// no application of `applications` takes, is not handed on: the desktop's
// opener would fail where nobody sees it.
class DefaultFileOpener final : public FileOpener {
public:
    // Both must outlive the opener.
    DefaultFileOpener(Desktop &desktop, const ApplicationRegistry &applications);
    void open(const QString &path, NotOpened notOpened) override;

private:
    Desktop &m_desktop;
    const ApplicationRegistry &m_applications;
};

#pragma once

#include "services/desktop/FileOpener.h"

class Desktop;

class DefaultFileOpener final : public FileOpener {
public:
    explicit DefaultFileOpener(Desktop &desktop);
    void open(const QString &path) override;

private:
    Desktop &m_desktop;
};

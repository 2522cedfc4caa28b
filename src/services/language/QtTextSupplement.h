#pragma once

#include "services/language/LanguageBundle.h"

#include <QTranslator>

// Qt's own texts that its translation tables lack, read from ours: the
// folder chooser's file types ("Folder", "Drive"), which Qt 6 moved to a
// context its Japanese table does not have. Asked after Qt's own table, so
// it answers only what that table left untranslated.
class QtTextSupplement final : public QTranslator {
    Q_OBJECT
public:
    explicit QtTextSupplement(LanguageBundle bundle, QObject *parent = nullptr);

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    LanguageBundle m_bundle;
};

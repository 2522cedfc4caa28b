#pragma once

#include "model/keys/KeyBindingMap.h"

#include <QWidget>

class LanguageEnvironment;
class QVBoxLayout;

// The trailing column of the window: every keyboard command of the program
// with the key that triggers it now, in the catalogue's sections. Rebuilt
// when the bindings change and when the language changes. Read-only.
class HelpPanelView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 260;

    HelpPanelView(LanguageEnvironment &language, KeyBindingMap bindings, QWidget *parent = nullptr);

    void setBindings(const KeyBindingMap &bindings);

    // The key text of each row, in order, beside its label key (tests).
    QList<std::pair<QString, QString>> rows() const { return m_rows; }

    // The text shown for an entry: its current key, a menu shortcut as this
    // desktop writes it, or "—" when it has none.
    static QString keyText(const QString &keyHint, const std::optional<KeyCommand> &command,
                           const KeyBindingMap &bindings);

private:
    void rebuild();

    LanguageEnvironment &m_language;
    KeyBindingMap m_bindings;
    QWidget *m_content = nullptr;
    class QLabel *m_title = nullptr;
    class QScrollArea *m_scroll = nullptr;
    QList<std::pair<QString, QString>> m_rows;
};

#pragma once

// What the popover tests share: the browser state over a temporary tree with
// real stores (tests/state/AppStateFixture.h), the fallback language (every
// text reads as its key), a beep counter, and helpers that show a view in a
// window and press keys where the keyboard is.

#include "services/language/LanguageEnvironment.h"
#include "state/AppStateFixture.h"
#include "support/LabeledRow.h"
#include "views/common/Beeper.h"
#include "views/common/KeyHintBarView.h"
#include "views/popovers/PopoverLayout.h"
#include "views/popovers/PopoverList.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

class CountingBeeper final : public Beeper {
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

class PopoverTest : public AppStateTest {
protected:
    LanguageEnvironment language {LanguageBundle()};
    CountingBeeper beeper;

    // Shows `view` as a window and waits until `field` has the keyboard
    // (the views give it the focus on the next turn after they appear).
    static void showAndFocus(QWidget &view, QLineEdit *field)
    {
        view.show();
        view.activateWindow();  // a bare X server has no window manager to do it
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 5000));
    }

    // A key pressed and released where the keyboard is.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Types the text a character at a time, as a keyboard layout would
    // deliver it (QTest spells out only ASCII keys).
    static void type(const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                continue;
            }
            QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &down);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(QApplication::focusWidget(), &up);
        }
    }
    // A held key's repeated press, which some keys ignore.
    static void pressRepeated(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), /*autorep=*/true);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }

    // The titles of the list's rows, in order, and of the highlighted one.
    static QStringList rowTitles(const PopoverList &list)
    {
        QStringList titles;
        for (qsizetype i = 0; i < list.rows().count(); ++i)
            titles << list.rows().rowAt(i).title;
        return titles;
    }
    static QString highlightedTitle(const PopoverList &list)
    {
        const std::optional<qsizetype> row = list.rows().selectedRow();
        return row && *row < list.rows().count() ? list.rows().rowAt(*row).title
                                                 : QStringLiteral("-");
    }

    // The hints of a bar as "key label" pairs, a disabled one marked "(off)".
    static QStringList hintTexts(const KeyHintBarView &bar)
    {
        QStringList texts;
        for (const KeyHintBarView::Hint &hint : bar.hints())
            texts << hint.key + QLatin1Char(' ') + hint.labelKey
                    + (hint.isEnabled ? QString() : QStringLiteral(" (off)"));
        return texts;
    }
};

#pragma once

#include <QColor>
#include <QColorDialog>
#include <QObject>
#include <QPointer>

#include <functional>

// The program's one colour panel: a non-modal colour dialog without an
// opacity control, shared by every colour well. The well that opened it
// last receives each colour the user picks, live; a well that goes away
// takes nothing with it. The dialog is made the first time a well opens
// it, so the quit sequence can close it without making one. GUI thread only.
class SharedColorPanel final : public QObject {
    Q_OBJECT
public:
    explicit SharedColorPanel(QObject *parent = nullptr);
    ~SharedColorPanel() override;

    // Shows the panel on `color` and hands every colour picked from now on
    // to `onPick`, as long as `owner` lives and no other well opens it.
    void open(const QColor &color, QObject *owner, std::function<void(const QColor &)> onPick);
    // The well the panel works for; none after it went away.
    QObject *owner() const { return m_owner; }
    // Shows `color` without handing it back to the owner (its colour was
    // changed elsewhere, in a colour-code field).
    void showColor(const QColor &color);
    // Sets the title when the panel exists and for when it is made.
    void setTitle(const QString &title);

    bool exists() const { return m_dialog != nullptr; }
    QColorDialog *dialog() const { return m_dialog; }
    // Hides the panel if it was ever made.
    void close();

private:
    void picked(const QColor &color);

    QPointer<QColorDialog> m_dialog;
    QPointer<QObject> m_owner;
    std::function<void(const QColor &)> m_onPick;
    QString m_title;
    bool m_showing = false;
};

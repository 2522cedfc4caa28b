#pragma once

#include <QFrame>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QToolButton;

// The offer to undo a deletion, floating over the bottom of a sheet: the
// message (cut in the middle when long), an undo button and the key that
// does the same, in a capsule. It fades in and out; the owner says when to
// show and hide it and places it.
class UndoToast final : public QFrame {
    Q_OBJECT
public:
    explicit UndoToast(QWidget *parent = nullptr);

    // Shows (fading in) with `message`, the button titled `undoTitle` and
    // the key text `key` ("Ctrl+Z", shown verbatim).
    void offer(const QString &message, const QString &undoTitle, const QString &key);
    // Fades out and hides.
    void withdraw();
    // Whether it is offering (it may still be fading in or out).
    bool isOffering() const { return m_offering; }
    QString message() const;
    QToolButton *undoButton() const { return m_undo; }

Q_SIGNALS:
    void undoClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fadeTo(qreal opacity);

    QLabel *m_label;
    QToolButton *m_undo;
    QLabel *m_key;
    QGraphicsOpacityEffect *m_opacity;
    QPropertyAnimation *m_fade;
    bool m_offering = false;
};

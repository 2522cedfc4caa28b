#pragma once

#include <QDialog>

class LanguageEnvironment;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// What every sheet of the pane shares: a window-modal dialog, deleted on
// close, one column with a headline title, red message rows and a button row
// pushed to the trailing edge. Return presses the one default button; no
// other button ever becomes the default, so Return does nothing while the
// default is disabled. Texts follow the interface language.
class SheetDialog : public QDialog {
    Q_OBJECT
public:
    SheetDialog(LanguageEnvironment &language, int width, QWidget *parent);

    // Opens it window-modal; returns at once.
    void present();

protected:
    LanguageEnvironment &language() const { return m_language; }
    QString text(const char *key) const;
    QVBoxLayout *column() const { return m_column; }
    QLabel *title() const { return m_title; }
    // A red callout row, hidden until it gets a text.
    QLabel *addMessageRow();
    // The row of buttons, led by a small busy indicator that shows while
    // setBusy(true).
    QHBoxLayout *addButtonRow();
    QPushButton *addButton(QHBoxLayout *row, bool isDefault);
    void setBusy(bool busy);
    static void showMessage(QLabel *row, const QString &message);
    // Sets every text from the language; called at once and on each change.
    virtual void relabel() = 0;
    // Subclasses call this at the end of their constructor.
    void finishSetup();
    bool event(QEvent *event) override;

private:
    // The dialog's height for its fixed width and the rows shown now.
    void fitHeight();

    LanguageEnvironment &m_language;
    QVBoxLayout *m_column;
    QLabel *m_title;
    QProgressBar *m_busy = nullptr;
};

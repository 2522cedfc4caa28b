#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Shows a view as a window-modal sheet of a window while a store's flag is
// true (the bookmarks, the visit history, the file search), and clears the
// flag whichever way the sheet closes: the view's own keys, Escape, the
// window manager's close button. Each showing builds a new view, so every
// view starts from its initial state. GUI thread.
class SheetPresenter final : public QObject {
    Q_OBJECT
public:
    // Builds the view inside the sheet it is given as parent.
    using MakeView = std::function<QWidget *(QWidget *sheet)>;

    // `window` must outlive the presenter; `clearFlag` sets the store's flag
    // to false.
    SheetPresenter(QWidget *window, MakeView makeView, std::function<void()> clearFlag,
                   QObject *parent = nullptr);
    ~SheetPresenter() override;

    // Follows the flag: true opens the sheet (when it is not open), false
    // closes it.
    void setPresented(bool presented);
    // The open sheet; null while none is open.
    QDialog *sheet() const { return m_sheet; }

private:
    QWidget *m_window;
    MakeView m_makeView;
    std::function<void()> m_clearFlag;
    QPointer<QDialog> m_sheet;
};

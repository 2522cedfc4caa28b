#pragma once

#include <QObject>
#include <QString>

class PreviewPanel;
class QKeyEvent;

// What drives the preview panel while it has control: it serves the list of
// files and may take key presses before the panel's own handling.
class PreviewPanelController {
public:
    virtual ~PreviewPanelController() = default;

    // The panel is now this controller's; it is about to show.
    virtual void beginPreviewPanelControl(PreviewPanel &panel) = 0;
    // The panel closed or passed to another controller.
    virtual void endPreviewPanelControl(PreviewPanel &panel) = 0;

    virtual qsizetype numberOfPreviewItems() const = 0;
    virtual QString previewItemPath(qsizetype index) const = 0;

    // Whether the controller handled the press. The panel handles what the
    // controller leaves: Left and Right step, Space and Escape close.
    virtual bool handlePreviewPanelKey(PreviewPanel &panel, const QKeyEvent &event) = 0;
};

// The one preview panel of the program: a window that shows one file of a
// list at a time (a picture, the start of a text, the first page of a PDF,
// or the file's icon with its name, kind, size and date). GUI thread only.
class PreviewPanel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isVisible() const = 0;
    virtual PreviewPanelController *controller() const = 0;

    // Hands the panel to `controller`, ending the control of the previous one
    // (begin comes after that end), and shows the panel in front. The same
    // controller again keeps control and only shows the panel.
    virtual void present(PreviewPanelController &controller) = 0;
    // Reads the list from the controller again and shows the current file.
    virtual void reloadData() = 0;
    // Hides the panel and ends its controller's control.
    virtual void close() = 0;
    // The controller is going away: the panel hides without calling it.
    virtual void forgetController(PreviewPanelController &controller) = 0;

    // A key typed for the panel while it shows: the controller's handling
    // first, then Left and Right step, Space and Escape close. Keys with
    // Ctrl, Alt or Meta do nothing here.
    virtual void handleKey(const QKeyEvent &event) = 0;

    virtual qsizetype currentIndex() const = 0;
    // Shows the file at `index`; emits currentIndexChanged on every call,
    // also with the current index, as an observer of the value would hear.
    virtual void setCurrentIndex(qsizetype index) = 0;

Q_SIGNALS:
    void currentIndexChanged(qsizetype index);
};

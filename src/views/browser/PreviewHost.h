#pragma once

#include <QObject>

class ContentView;
class PreviewPanel;
class QuickLookPreviewController;

// Puts the program's one preview panel at a pane's service: makes the pane's
// preview controller over the panel and hands it to the pane on the next
// turn, as the pane expects it to arrive. The panel is a window of its own;
// when the pane's window is activated again while the panel shows this
// pane's files, the panel closes and reports closing, so the keys go back to
// the table. Child of the pane; the panel must outlive it. GUI thread only.
class PreviewHost final : public QObject {
    Q_OBJECT
public:
    PreviewHost(ContentView &pane, PreviewPanel &panel);
    ~PreviewHost() override;

    QuickLookPreviewController &controller() const { return *m_controller; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ContentView &m_pane;
    PreviewPanel &m_panel;
    QuickLookPreviewController *m_controller;
};

#pragma once

#include "model/files/FileItem.h"
#include "platform/preview/PreviewPanel.h"

#include <QList>
#include <QObject>

#include <functional>

// The handle through which the browser pane previews files.
class QuickLookPreviewControlling {
public:
    using IndexHandler = std::function<void(qsizetype)>;

    virtual ~QuickLookPreviewControlling() = default;

    // Shows `files` in the preview panel from `startIndex`. `onIndexChange`
    // hears each index the panel moves to afterwards (not the start index of
    // a newly shown panel); `onClose` hears the index shown last when the
    // panel closes. Nothing happens when the list is empty, the index is
    // outside it or the file at the index does not exist.
    virtual void present(QList<FileItem> files, qsizetype startIndex, IndexHandler onIndexChange,
                         IndexHandler onClose)
        = 0;
};

// Drives the shared preview panel for one browser pane: serves it the files,
// steps with Up and Down (no wrap-around), closes it with "l", and reports
// index changes and the closing. GUI thread only.
class QuickLookPreviewController final
    : public QObject
    , public QuickLookPreviewControlling
    , public PreviewPanelController {
    Q_OBJECT
public:
    explicit QuickLookPreviewController(PreviewPanel &panel, QObject *parent = nullptr);
    ~QuickLookPreviewController() override;

    void present(QList<FileItem> files, qsizetype startIndex, IndexHandler onIndexChange,
                 IndexHandler onClose) override;

    const QList<FileItem> &files() const { return m_files; }

    void beginPreviewPanelControl(PreviewPanel &panel) override;
    void endPreviewPanelControl(PreviewPanel &panel) override;
    qsizetype numberOfPreviewItems() const override { return m_files.size(); }
    // The file's path; "/" for an index outside the list.
    QString previewItemPath(qsizetype index) const override;
    bool handlePreviewPanelKey(PreviewPanel &panel, const QKeyEvent &event) override;

private:
    void stopObserving();

    PreviewPanel &m_panel;
    QList<FileItem> m_files;
    IndexHandler m_onIndexChange;
    IndexHandler m_onClose;
    qsizetype m_pendingStartIndex = 0;
    QMetaObject::Connection m_observation;
};

/*
 * Serves one browser pane's file list to the shared PreviewPanel. present stores the files and
 * callbacks, then either reloads the panel it already controls or asks the panel to take it as
 * controller. The panel then calls beginPreviewPanelControl, which applies the start index before
 * connecting the index observer, and calls endPreviewPanelControl on closing, which disconnects,
 * clears the state and reports the last index. Key presses are translated to KeyPress, and
 * stepping is left to steppedPreviewIndex.
 */
#include "services/desktop/QuickLookPreviewController.h"

#include "model/files/PathMapping.h"
#include "platform/files/FileOps.h"
#include "services/keys/KeyEventTranslator.h"

#include <QKeyEvent>

#include <utility>

QuickLookPreviewController::QuickLookPreviewController(PreviewPanel &panel, QObject *parent)
    : QObject(parent)
    , m_panel(panel)
{ }

QuickLookPreviewController::~QuickLookPreviewController()
{
    // The panel keeps a controller pointer (compared with this in present), so it is told to
    // forget this object before it goes.
    stopObserving();
    m_panel.forgetController(*this);
}

void QuickLookPreviewController::present(QList<FileItem> files, qsizetype startIndex,
                                         IndexHandler onIndexChange, IndexHandler onClose)
{
    // Checked before any state changes, so a refused call leaves an open preview as it was. An
    // empty list fails the size check.
    if (startIndex < 0 || startIndex >= files.size() || !itemExists(files[startIndex].url))
        return;
    m_files = std::move(files);
    m_onIndexChange = std::move(onIndexChange);
    m_onClose = std::move(onClose);
    m_pendingStartIndex = startIndex;
    // The observer is already connected here, unlike for a newly shown panel.
    if (m_panel.isVisible() && m_panel.controller() == this) {
        m_panel.reloadData();
        m_panel.setCurrentIndex(startIndex);
    } else {
        m_panel.present(*this);
    }
}

void QuickLookPreviewController::beginPreviewPanelControl(PreviewPanel &panel)
{
    // The start index is set before observing, so it is not reported as a change.
    panel.setCurrentIndex(m_pendingStartIndex);
    // A second begin without an end keeps the single connection, so each change is reported once.
    if (m_observation)
        return;
    m_observation
        = connect(&panel, &PreviewPanel::currentIndexChanged, this, [this](qsizetype index) {
              if (m_onIndexChange)
                  m_onIndexChange(index);
          });
}

void QuickLookPreviewController::endPreviewPanelControl(PreviewPanel &panel)
{
    stopObserving();
    // Taken out first: the handler may present again.
    IndexHandler onClose = std::exchange(m_onClose, nullptr);
    // All state is cleared before onClose runs, so a present from the handler is not wiped
    // afterwards.
    m_files.clear();
    m_onIndexChange = nullptr;
    m_pendingStartIndex = 0;
    if (onClose)
        onClose(panel.currentIndex());
}

QString QuickLookPreviewController::previewItemPath(qsizetype index) const
{
    if (index < 0 || index >= m_files.size())
        return QStringLiteral("/");
    return m_files[index].url;
}

bool QuickLookPreviewController::handlePreviewPanelKey(PreviewPanel &panel, const QKeyEvent &event)
{
    const std::optional<KeyPress> press = translateKeyEvent(event);
    // Shift or a menu modifier leaves the key to the panel or the menus.
    if (!press || press->has(KeyPress::shift) || press->hasMenuModifier())
        return false;
    if (press->characters == QStringLiteral("l")) {
        panel.close();
        return true;
    }
    // Apart from "l", a press without a key code is not handled.
    if (!press->keyCode)
        return false;
    const std::optional<qsizetype> stepped
        = steppedPreviewIndex(*press->keyCode, panel.currentIndex(), m_files.size());
    // No step for this key at this position, so the key is not consumed.
    if (!stepped)
        return false;
    panel.setCurrentIndex(*stepped);
    return true;
}

void QuickLookPreviewController::stopObserving()
{
    if (m_observation)
        disconnect(m_observation);
    // Reset even after disconnecting, so the check in beginPreviewPanelControl sees no live
    // connection.
    m_observation = {};
}

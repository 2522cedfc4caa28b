#pragma once

#include "search/store/TaskHandle.h"
#include "state/navigation/Navigator.h"
#include "state/thumbnails/ThumbnailPanelContent.h"

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class LanguageEnvironment;
class QLabel;
class QStackedWidget;
class Scheduler;
class ThumbnailLoading;
class ThumbnailPanelModel;

// The optional panel at the right of the window: a large thumbnail of the
// item under the active tab's cursor above its name, kind, size and date; a
// stack symbol and a count while two or more items are selected; a short
// message when there is nothing to show. Its left edge is a resize handle
// that proposes widths through the resize handler; the panel never stores
// its width itself, the window does (setWidth).
//
// A thumbnail is asked for only once the cursor has rested 80 ms on an item,
// keyed by the item's path and modification date; a newer key cancels the
// wait or the read, and an image is shown only for the item it was read for.
// Reads run on the loader's workers. GUI thread; the language, the scheduler
// and a navigator handed in must outlive the panel (a navigator that goes
// away reads as none).
class ThumbnailPanelView final : public QWidget {
    Q_OBJECT
public:
    using ResizeHandler = std::function<void(double)>;

    // The identity of a thumbnail load: the shown item's path and date, or
    // neither.
    struct ThumbnailKey {
        std::optional<QString> url;
        std::optional<QDateTime> modified;
        friend bool operator==(const ThumbnailKey &, const ThumbnailKey &) = default;
    };

    static constexpr std::chrono::milliseconds settleDelay {80};
    static constexpr double thumbnailPoints = 440;

    ThumbnailPanelView(LanguageEnvironment &language, Scheduler &scheduler,
                       std::unique_ptr<ThumbnailLoading> loader, QWidget *parent = nullptr);
    ~ThumbnailPanelView() override;

    // The active tab's navigator; none without a tab.
    void setNavigator(Navigator *navigator);
    Navigator *navigator() const { return m_navigator; }
    // The width the window keeps (not yet clamped).
    void setWidth(double width);
    // How much the file list can still give up to the panel.
    void setListSlack(double slack) { m_listSlack = slack; }
    void setOnResize(ResizeHandler onResize) { m_onResize = std::move(onResize); }

    // The width shown: 200 ... 440, 280 for a width that is not finite.
    static double displayedWidth(double width);
    // The largest side of the image box: the shown width less the margins.
    static double imageSide(double width);

    ThumbnailPanelContent currentContent() const;
    ThumbnailKey thumbnailKey() const;
    ThumbnailPanelModel &model() const { return *m_model; }
    // The image on screen: the model's, only when it is the shown item's.
    QImage shownImage() const;

    // For tests: the parts on screen.
    QWidget *resizeHandle() const { return m_handle; }
    bool isShowingPlaceholder() const;
    QString placeholderSymbol() const { return m_placeholderSymbolName; }
    QString placeholderText() const;
    QString nameText() const;
    // The symbol shown in the picture's place while there is no picture.
    QString fallbackSymbol() const;
    // The name's lines as shown, and the width they must fit.
    QStringList nameLines() const;
    int nameWidth() const;
    // The info rows shown, label and value.
    QList<std::pair<QString, QString>> infoRows() const;
    // Whether this panel holds the resize cursor now.
    bool holdsResizeCursor() const { return m_cursorPushed; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class ImageBox;

    std::optional<FileItem> shownItem() const;
    void refresh();
    void showContent();
    void restartLoadWhenKeyChanged();
    QCoro::Task<> loadThumbnail(std::stop_token stop);
    void showName(const QString &name);
    void addInfoRow(const QString &labelKey, const QString &value);
    void dragChanged(const QPoint &globalPosition);
    void updateResizeCursor();

    LanguageEnvironment &m_language;
    Scheduler &m_scheduler;
    std::unique_ptr<ThumbnailPanelModel> m_model;
    QPointer<Navigator> m_navigator;
    QList<QMetaObject::Connection> m_navigatorConnections;
    double m_width = 280;
    double m_listSlack = 0;
    ResizeHandler m_onResize;

    QStackedWidget *m_pages;
    ImageBox *m_image;
    QLabel *m_name;
    QString m_fullName;  // the shown item's name, broken again at each width
    QWidget *m_info;
    QLabel *m_placeholderSymbol;
    QLabel *m_placeholderText;
    QString m_placeholderSymbolName;
    QWidget *m_handle;

    std::optional<ThumbnailKey> m_loadingKey;  // none while no load runs
    TaskHandle m_load;

    bool m_isHoveringHandle = false;
    bool m_isDragging = false;
    bool m_cursorPushed = false;
    std::optional<QPoint> m_pressAt;
};

#pragma once

// The thumbnail panel over a folder of large photographs: the cursor runs
// across twenty of them in quick succession, and only the item it rests on
// may be read, off the GUI thread. Measures how many reads started and the
// longest the GUI thread went without an event-loop turn while the last one
// (a 50-megapixel JPEG) was read.

#include "services/language/LanguageEnvironment.h"
#include "services/scheduling/QtScheduler.h"
#include "state/navigation/Navigator.h"
#include "state/thumbnails/QuickLookThumbnailLoader.h"
#include "state/thumbnails/ThumbnailPanelModel.h"
#include "views/browser/ThumbnailPanelView.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

struct ThumbnailSettleFigures {
    int loads = 0;
    double maxStallMs = 0;
};

// Counts the reads that reach the real loader.
class CountingThumbnailLoader final : public ThumbnailLoading {
public:
    explicit CountingThumbnailLoader(int &count, QString cacheFolder)
        : m_count(count)
        , m_real(std::move(cacheFolder))
    { }
    QCoro::Task<std::optional<QImage>> thumbnail(ThumbnailRequest request,
                                                 std::stop_token stop) override
    {
        ++m_count;
        return m_real.thumbnail(std::move(request), std::move(stop));
    }

private:
    int &m_count;
    QuickLookThumbnailLoader m_real;
};

// Twenty copies of one 50-megapixel JPEG in `folder`, named photo00.jpg ...
inline QStringList writeLargePhotos(const QString &folder)
{
    QImage photo(8660, 5774, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb((x * 7) & 0xff, (y * 3) & 0xff, ((x ^ y) * 5) & 0xff);
    }
    const QString first = folder + QStringLiteral("/photo00.jpg");
    if (!photo.save(first, "JPEG", 90))
        qFatal("could not write the photograph");
    QStringList paths {first};
    for (int i = 1; i < 20; ++i) {
        const QString copy
            = folder + QStringLiteral("/photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        if (!QFile::copy(first, copy))
            qFatal("could not copy the photograph");
        paths << copy;
    }
    return paths;
}

// `navigator` must show the folder of `photos`, already listed.
inline ThumbnailSettleFigures thumbnailSettle(Navigator &navigator, const QStringList &photos)
{
    ThumbnailSettleFigures figures;
    QTemporaryDir cache;
    QtScheduler scheduler;
    LanguageEnvironment language {LanguageBundle()};
    ThumbnailPanelView panel(
        language, scheduler,
        std::make_unique<CountingThumbnailLoader>(figures.loads, cache.path()));
    panel.setNavigator(&navigator);
    panel.resize(panel.width(), 700);
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        qFatal("the panel was not shown");

    // Every turn of the event loop runs this timer once; a long gap is a
    // turn the GUI thread spent elsewhere.
    QElapsedTimer sinceTurn;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        figures.maxStallMs = std::max(figures.maxStallMs, sinceTurn.nsecsElapsed() / 1e6);
        sinceTurn.restart();
    });

    // A held arrow key: a move every 30 ms, well inside the 80 ms settle.
    for (const QString &photo : photos) {
        navigator.view().select(photo);
        QTest::qWait(30);
    }
    figures.maxStallMs = 0;
    sinceTurn.start();
    turns.start();
    if (!QTest::qWaitFor([&] { return !panel.shownImage().isNull(); }, 60'000))
        qFatal("the last photograph's thumbnail never came");
    turns.stop();
    if (panel.model().url() != photos.last())
        qFatal("the thumbnail shown is not the last photograph's");
    return figures;
}

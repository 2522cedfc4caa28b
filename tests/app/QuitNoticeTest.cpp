// What the window says while a quit waits for file work.

#include "app/QuitNotice.h"
#include "app/QuitCoordinator.h"
#include "services/language/LanguageEnvironment.h"
#include "support/ManualScheduler.h"
#include "views/common/Toast.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Pairs an interface language with the exact text the toast must show for the "quit.waiting.move"
// key in that language.
struct NoticeCase {
    AppLanguage language;
    QString text;
};

TEST(QuitNoticeTest, SaysOverTheWindowWhatTheQuitWaitsForInTheInterfaceLanguage)
{
    ManualScheduler scheduler;
    // One coordinator serves every case; its quit action does nothing, since only the notice's
    // toast is checked.
    QuitCoordinator quit {scheduler, [] {}};
    for (const NoticeCase &c : {NoticeCase {AppLanguage::en, "Waiting for the move to finish…"},
                                NoticeCase {AppLanguage::ja, "移動が終わるのを待っています…"}}) {
        // Each language gets a fresh window and notice, so a toast left from the previous case
        // cannot pass the checks.
        QWidget window;
        window.resize(800, 600);
        window.show();
        LanguageEnvironment language {LanguageEnvironment::bundleForLanguage(c.language)};
        auto *notice = new QuitNotice(window, quit, language, scheduler);
        EXPECT_EQ(notice->toast(), nullptr);
        // The toast exists only once the coordinator signals; the key is resolved through this
        // case's language bundle, so one key yields c.text.
        Q_EMIT quit.waitingForFileWork(LocalizedText::fromKey("quit.waiting.move"));
        ASSERT_NE(notice->toast(), nullptr);
        EXPECT_EQ(notice->toast()->text(), c.text);
        EXPECT_TRUE(notice->toast()->isVisible());
        // Still there long after a confirmation toast would have gone.
        scheduler.advance(std::chrono::minutes(10));
        EXPECT_TRUE(notice->toast()->isVisible());
    }
}

}  // namespace

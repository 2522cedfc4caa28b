#pragma once

#include "model/basics/LocalizedText.h"

#include <QWidget>

class ContentView;
class LanguageEnvironment;
class Scheduler;
class Toast;

// The messages floating over the bottom of the pane, 48 pixels above its
// bottom edge and clear of the address bar: path copied above bookmark added above the notice. The
// two confirmations follow the pane's flags and tokens: a raised token shows its toast again and
// restarts its 1.5 s timer, so only the newest showing hides it; when that timer runs out the toast
// clears the pane's flag. The notice says why a command did nothing ("No application can open …")
// and stays long enough to be read. The timers are independent.
class PaneToasts final : public QWidget {
    Q_OBJECT
public:
    // A child of `pane`, kept in place as the pane resizes.
    PaneToasts(ContentView &pane, LanguageEnvironment &language, Scheduler &scheduler);

    Toast &pathCopied() const { return *m_pathCopied; }
    Toast &bookmarkAdded() const { return *m_bookmarkAdded; }
    Toast &notice() const { return *m_notice; }

    // Shows `text` in the notice, replacing the one shown; it follows the
    // interface language while it is up.
    void showNotice(const LocalizedText &text);

private:
    // Makes `toast` follow one flag of the pane.
    void follow(Toast *toast, const char *textKey, void (ContentView::*tokenChanged)(int),
                void (ContentView::*showChanged)(bool), void (ContentView::*setShow)(bool));
    void place();

    ContentView &m_pane;
    LanguageEnvironment &m_language;
    Toast *m_pathCopied;
    Toast *m_bookmarkAdded;
    Toast *m_notice;
    LocalizedText m_noticeText;
};

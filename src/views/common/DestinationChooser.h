#pragma once

#include <QString>

#include <functional>
#include <memory>

class LanguageEnvironment;
class QWidget;

// Asks for the folder a move or copy goes to: one folder, no files. Tests
// hand in a script that answers at once.
class DestinationChooser {
public:
    struct Request {
        QString startFolder;  // shown first
        QString title;  // a short window title
        QString message;  // what the chooser is for, shown inside it
        QString prompt;  // the confirming button's title
    };
    // Gets the chosen folder's path as the chooser returned it.
    using Chosen = std::function<void(const QString &folder)>;

    virtual ~DestinationChooser() = default;
    // Returns at once; the chooser opens window-modal over the owner's window
    // on the next turn of the event loop, so no nested loop runs inside a key
    // handler. `chosen` runs only when the user confirms a folder, and never
    // once `owner` is gone; cancelling ends the flow without a call.
    virtual void choose(QWidget *owner, const Request &request, Chosen chosen) = 0;
};

// The chooser as a QFileDialog showing folders only, its texts, kinds and
// dates in the interface language.
std::unique_ptr<DestinationChooser>
makeFileDialogDestinationChooser(const LanguageEnvironment &language);

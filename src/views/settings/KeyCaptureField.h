#pragma once

#include "model/keys/KeyCapture.h"

#include <QWidget>

#include <functional>

// Records one key press for the key-bindings tab. It takes no room (the tab
// gives it a zero size) and takes the keyboard focus only while recording:
// one turn of the event loop after recording starts, so that it is in its
// window by then. The next key press ends the recording, reports it through
// onFinishRecording, then hands the classified key to onCapture. A modifier
// key pressed alone is half of a key and does not end the recording.
// Losing the focus does not end it either. GUI thread only.
class KeyCaptureField final : public QWidget {
    Q_OBJECT
public:
    explicit KeyCaptureField(QWidget *parent = nullptr);

    bool isRecording() const { return m_recording; }
    // Turning recording off gives up the keyboard focus if the field holds it.
    void setRecording(bool recording);

    std::function<void()> onFinishRecording;
    std::function<void(const KeyCapture &)> onCapture;

    QSize sizeHint() const override { return {0, 0}; }

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Tab and Shift+Tab are keys to record, not focus moves, while recording.
    bool focusNextPrevChild(bool next) override;

private:
    void focusIfRecording();

    bool m_recording = false;
};

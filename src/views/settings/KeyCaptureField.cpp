#include "views/settings/KeyCaptureField.h"

#include "services/keys/KeyEventTranslator.h"

#include <QKeyEvent>
#include <QTimer>

KeyCaptureField::KeyCaptureField(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void KeyCaptureField::setRecording(bool recording)
{
    if (recording == m_recording)
        return;
    m_recording = recording;
    setFocusPolicy(recording ? Qt::StrongFocus : Qt::NoFocus);
    if (recording)
        QTimer::singleShot(0, this, &KeyCaptureField::focusIfRecording);
    else if (hasFocus())
        clearFocus();
}

void KeyCaptureField::focusIfRecording()
{
    if (m_recording && window()->isVisible())
        setFocus(Qt::OtherFocusReason);
}

bool KeyCaptureField::event(QEvent *event)
{
    // A window shortcut (Ctrl+W, Ctrl+,) must not act on the key being
    // recorded: claiming the override delivers it here as a key press.
    if (event->type() == QEvent::ShortcutOverride && m_recording) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void KeyCaptureField::keyPressEvent(QKeyEvent *event)
{
    if (!m_recording) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const std::optional<KeyPress> press = translateKeyEvent(*event);
    if (!press)
        return;  // a modifier alone: wait for the key it modifies
    const KeyCapture capture = KeyCapture::fromKeyPress(*press);
    // Ending the recording may replace the closures; report to the ones that
    // were installed when the key arrived.
    const auto report = onCapture;
    if (onFinishRecording)
        onFinishRecording();
    if (report)
        report(capture);
}

bool KeyCaptureField::focusNextPrevChild(bool next)
{
    return m_recording ? false : QWidget::focusNextPrevChild(next);
}

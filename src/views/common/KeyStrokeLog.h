#pragma once

#include <QLoggingCategory>

// The log lines that would record what the user types (every key press the
// browser pane sees, every command it runs, what is typed into search fields)
// go out only while this category's debug output is on. It is off by
// default, so keystrokes never fill the system journal; turn it on with
// QT_LOGGING_RULES="marrowlight.keys.debug=true".
Q_DECLARE_LOGGING_CATEGORY(keyStrokeLog)

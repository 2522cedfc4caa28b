/*
 * Defines the keystroke category, with its debug output off by default.
 */
#include "views/common/KeyStrokeLog.h"

Q_LOGGING_CATEGORY(keyStrokeLog, "marrowlight.keys", QtInfoMsg)

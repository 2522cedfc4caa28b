#pragma once

#include "model/lists/Session.h"

#include <QByteArray>

// "session.json". Every key is optional except a tab's "id" and
// "currentPath"; a wrong type anywhere fails the whole file (JsonError).
Session decodeSession(const QByteArray &json);

// Throws JsonError when a number is infinite or NaN: the previous file then
// stays in place rather than being replaced by one that cannot be read.
QByteArray encodeSession(const Session &session);

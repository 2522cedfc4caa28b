#pragma once

#include <QtGlobal>

// No file the program keeps of its own comes near this size: a thousand
// bookmarks take 150 KB, the journal of a move of ten thousand items 5 MB. A
// bigger one is not read: it would be read whole at start-up, on the GUI
// thread, and it is not one this program wrote.
inline constexpr qint64 kLargestDataFile = 64 * 1024 * 1024;

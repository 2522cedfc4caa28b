#pragma once

#include "services/datafiles/UnsavedDataFile.h"

#include <QList>
#include <QString>

class LanguageEnvironment;

// What the start-up notice says of the data files this run does not save:
// each file with why, and what the user can do. Empty for no files.
QString unsavedFilesNotice(const LanguageEnvironment &language,
                           const QList<UnsavedDataFile> &files);

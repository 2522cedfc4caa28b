#pragma once

#include <QString>

class LanguageEnvironment;

// The size of a file as the interface shows it. Below a kilobyte the bytes
// are counted in the interface language ("1 byte", "2 bytes"); from there on
// the process locale writes the decimal unit with one place ("1.5 kB").
QString sizeText(const LanguageEnvironment &language, qint64 bytes);

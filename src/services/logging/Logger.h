#pragma once

#include <QString>

// A log writer for one subsystem and category, for parts of the program that
// write plain lines rather than logMessage's tagged ones (the file search).
class Logger {
public:
    Logger(QString subsystem, QString category);

    // Writes `text` as it stands, at the information level.
    void info(const QString &text) const;

    const QString &subsystem() const { return m_subsystem; }
    const QString &category() const { return m_category; }

private:
    QString m_subsystem;
    QString m_category;
};

// The file search's loggers: subsystem "Marrowlight", categories "search"
// (search passes, the search view's trace) and "index" (start-up, loading,
// crawls, index scope).
const Logger &searchLogger();
const Logger &indexLogger();

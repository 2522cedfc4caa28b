#pragma once

#include <QString>

// The areas of the program that write through logMessage. `search` carries
// the file search's passes, `index` its start-up, loading, crawls and index
// scope.
enum class LogCategory {
    application,
    ui,
    navigator,
    fileSystem,
    terminal,
    persistence,
    search,
    index
};

// The category's name in the log: "Application", "UI", "Navigator",
// "FileSystem", "Terminal", "Persistence", "Search", "Index".
QString logCategoryName(LogCategory category);

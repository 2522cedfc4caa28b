#pragma once

#include <QString>

// The areas of the program that write through logMessage.
enum class LogCategory { application, ui, navigator, fileSystem, terminal, persistence };

// The category's name in the log: "Application", "UI", "Navigator",
// "FileSystem", "Terminal", "Persistence".
QString logCategoryName(LogCategory category);

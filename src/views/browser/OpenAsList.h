#pragma once

#include "platform/desktop/ApplicationRegistry.h"

#include <QList>

#include <optional>

// The applications an "Open as" submenu offers for one file: the default
// first (when there is one), then every other application, each desktop id
// once, by name in the order of the Unicode scalar values of their NFC forms
// (capitals before small letters, no locale rules); applications with equal
// names keep the registry's order.
QList<DesktopApplication> openAsList(const std::optional<DesktopApplication> &defaultApplication,
                                     const QList<DesktopApplication> &all);

// The list for `path` as `registry` answers.
QList<DesktopApplication> openAsList(const ApplicationRegistry &registry, const QString &path);

#pragma once

#include "model/basics/LocalizedText.h"
#include "platform/desktop/ProcessLauncher.h"

// Why a program did not start, as a table text ("The program doesn’t exist").
LocalizedText launchFailureReason(const ProcessLaunchError &error);

// The whole message: the program named, then its reason, worded and
// punctuated by the interface language's table.
LocalizedText launchFailureText(const ProcessLaunchError &error);

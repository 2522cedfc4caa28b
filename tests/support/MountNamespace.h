#pragma once

#include <QString>
#include <QStringList>

// Some tests need mounts of their own (a tmpfs standing in for a USB stick, a
// kernel file system under a crawled folder). They cannot mount in the test
// process, which is multithreaded, so the test program runs itself again
// inside a new user and mount namespace (`unshare -Urm`): there it is root
// over its own private mount table, and nothing it mounts is seen outside.

struct NamespaceRun {
    bool available = false;  // unshare is missing or not permitted here
    int exitCode = -1;
    QString output;  // stdout and stderr of the run, for failure messages
};

// Runs `setupScript` with sh inside the namespace, with `arguments` as its
// positional parameters "$1"..., then, when it succeeds, this test program
// with only the tests matching `testFilter` and insideMountNamespace() true.
NamespaceRun runInMountNamespace(const QString &setupScript, const QStringList &arguments,
                                 const QString &testFilter);

// The outer half of a test in a namespace: runs the tests matching
// `testFilter` there and expects them to pass. Skips the calling test where
// unshare is missing or not permitted, so it is the test's last statement.
void expectPassesInMountNamespace(const QString &setupScript, const QStringList &arguments,
                                  const QString &testFilter);

// True only in the run started by runInMountNamespace; the tests meant for
// it skip themselves elsewhere.
bool insideMountNamespace();

// In that run: the `arguments` that the setup script was given.
QStringList mountNamespaceArguments();

#include "support/MountNamespace.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const char *const marker = "MARROWLIGHT_IN_MOUNT_NAMESPACE";

QProcess::ExitStatus run(QProcess &process, const QStringList &arguments)
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("unshare"), arguments);
    // A wait on the child, not a pause: it returns as soon as the child ends.
    process.waitForFinished(120'000);
    return process.exitStatus();
}

}  // namespace

NamespaceRun runInMountNamespace(const QString &setupScript, const QStringList &arguments,
                                 const QString &testFilter)
{
    NamespaceRun result;
    QProcess probe;
    run(probe, {QStringLiteral("-Urm"), QStringLiteral("true")});
    if (probe.error() == QProcess::FailedToStart || probe.exitCode() != 0) {
        result.output = QString::fromLocal8Bit(probe.readAll());
        return result;
    }
    result.available = true;

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(marker), arguments.join(QLatin1Char('\n')));
    // The child runs the one test it is given, whichever shard of the suite
    // started it.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    process.setProcessEnvironment(environment);
    // The script's arguments follow "sh", then the program and its filter
    // come last, so no path is ever spliced into the script's text.
    const QString script
        = setupScript + QStringLiteral("\nshift %1\nexec \"$@\"").arg(arguments.size());
    QStringList command {QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-euc"),
                         script, QStringLiteral("sh")};
    command << arguments << QCoreApplication::applicationFilePath()
            << QStringLiteral("--gtest_filter=") + testFilter;
    run(process, command);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

void expectPassesInMountNamespace(const QString &setupScript, const QStringList &arguments,
                                  const QString &testFilter)
{
    const NamespaceRun run = runInMountNamespace(setupScript, arguments, testFilter);
    if (!run.available)
        GTEST_SKIP() << "no user namespaces here: " << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QLatin1String("[       OK ]"))) << run.output.toStdString();
}

bool insideMountNamespace()
{
    return qEnvironmentVariableIsSet(marker);
}

QStringList mountNamespaceArguments()
{
    const QString value = qEnvironmentVariable(marker);
    return value.isEmpty() ? QStringList() : value.split(QLatin1Char('\n'));
}

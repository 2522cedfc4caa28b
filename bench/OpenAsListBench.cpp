// The context menus ask the desktop's registry for a file's applications on
// the GUI thread each time they open; with a few hundred desktop files
// installed, building the list should stay well under a frame (16 ms).

#include "BenchmarkMain.h"

#include "platform/desktop/ProcessLauncher.h"
#include "platform/desktop/XdgApplicationRegistry.h"
#include "support/TempTree.h"
#include "views/browser/OpenAsList.h"

#include <QCoreApplication>

namespace {

class NoLauncher final : public ProcessLauncher {
public:
    void startDetached(const QString &, const QStringList &, const QString &) override { }
};

// `count` desktop files in a system data folder, every fourth opening text,
// and a user's mimeapps.list naming a default.
void BM_OpenAsListForAText(benchmark::State &state)
{
    const int count = int(state.range(0));
    TempTree tree {{"config/", ""}, {"home/", ""}, {"notes.txt", "x"}};
    for (int i = 0; i < count; ++i) {
        const QByteArray types = i % 4 == 0 ? "text/plain;" : "image/png;";
        tree.addFile(QStringLiteral("system/applications/app%1.desktop").arg(i),
                     "[Desktop Entry]\nType=Application\nName=App " + QByteArray::number(i)
                         + "\nExec=app" + QByteArray::number(i) + " %f\nMimeType=" + types
                         + "\nComment=A program of the benchmark\n");
    }
    tree.addFile(QStringLiteral("config/mimeapps.list"),
                 "[Default Applications]\ntext/plain=app8.desktop\n");
    NoLauncher launcher;
    const XdgApplicationRegistry registry(launcher,
                                          XdgFolders {tree.path(QStringLiteral("config")),
                                                      {},
                                                      tree.path(QStringLiteral("home")),
                                                      {tree.path(QStringLiteral("system"))},
                                                      {}});
    const QString file = tree.path(QStringLiteral("notes.txt"));
    qsizetype listed = 0;
    for (auto _ : state) {
        listed = openAsList(registry, file).size();
        benchmark::DoNotOptimize(listed);
    }
    if (listed != (count + 3) / 4)
        state.SkipWithError("wrong number of applications: the time below would be meaningless");
}
BENCHMARK(BM_OpenAsListForAText)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}

#include "FuzzEntries.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Every fuzz target, as the normal build compiles it, run on each file of its
// seeds folder as libFuzzer would start: a seed that crashes a target, or
// trips its own check (abort), ends this program and so fails the test run.
// The seeds are read from the source tree when the test runs, so a seed added
// there is tried without building again.

void PrintTo(const FuzzEntry &entry, std::ostream *out)
{
    *out << entry.name;
}

namespace {

class FuzzSeeds : public testing::TestWithParam<FuzzEntry> { };

TEST_P(FuzzSeeds, EverySeedRunsThroughTheTarget)
{
    const FuzzEntry &target = GetParam();
    const QDir folder(QStringLiteral(ML_FUZZ_SEEDS_DIR "/") + QLatin1String(target.name));
    const QFileInfoList seeds = folder.entryInfoList(QDir::Files, QDir::Name);
    // Without seeds libFuzzer starts from nothing, and this test would try nothing.
    ASSERT_FALSE(seeds.isEmpty()) << "no seed files in " << folder.path().toStdString();
    for (const QFileInfo &seed : seeds) {
        SCOPED_TRACE(seed.filePath().toStdString());
        QFile file(seed.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.errorString().toStdString();
        const QByteArray bytes = file.readAll();
        int result = -1;
        // A value the target wrote that it cannot read back throws; libFuzzer
        // reports that as a crash.
        EXPECT_NO_THROW(
            result = target.testOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size())));
        EXPECT_EQ(result, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzSeeds, testing::ValuesIn(fuzzEntries),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace

// The language chosen for a run reaches what Qt reads from the environment
// once per process: the system locale's formats (Qt's own views, such as the
// folder chooser's dates) and the font fallback. Seen in processes started
// for it, as the program starts.

#include "app/ProcessLocale.h"
#include "services/language/ProcessLanguage.h"
#include "support/LabeledRow.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

struct Probed {
    QString dateFormat;
    QString preferredLanguage;
    QStringList fontFamilies;
    QString fontLanguage;  // FC_LANG as the started programs get it
    QString timeLocale;  // LC_TIME as they get it
};

// The probe in `code` on a system whose locale is C.UTF-8.
Probed probe(const QString &code)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE", "FC_LANG", "LC_CTYPE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ML_LOCALE_PROBE), {code});
    EXPECT_TRUE(process.waitForFinished(60'000));
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
    return {lines.value(0), lines.value(1), lines.value(2).split(',', Qt::SkipEmptyParts),
            lines.value(3), lines.value(4)};
}

TEST(ProcessLocale, JapaneseFormatsAndFontsOnACSystemWithItsEnvironmentKept)
{
    const Probed system = probe(QString());
    const Probed japanese = probe(QStringLiteral("ja"));
    const Probed english = probe(QStringLiteral("en"));

    EXPECT_EQ(japanese.dateFormat, "yyyy/MM/dd");
    EXPECT_EQ(english.dateFormat,
              QLocale(QLocale::English, QLocale::UnitedStates).dateFormat(QLocale::ShortFormat));
    EXPECT_EQ(system.dateFormat, QLocale::c().dateFormat(QLocale::ShortFormat));
    // The system's preferred languages stay its own: the "system" choice of
    // the language setting follows them.
    EXPECT_EQ(japanese.preferredLanguage, system.preferredLanguage);

    // One font draws the Japanese, the Latin letters and both ellipses.
    if (system.fontFamilies.size() > 1) {
        EXPECT_EQ(japanese.fontFamilies.size(), 1) << japanese.fontFamilies.join(',').toStdString();
    }

    for (const Probed &run : {system, japanese, english}) {
        EXPECT_EQ(run.fontLanguage, "-");
        EXPECT_EQ(run.timeLocale, "-");
    }
}

// The stored choice is read from the file QSettings() keeps it in, without
// asking QSettings for its path.
TEST(ProcessLocale, ReadsTheStoredChoiceWhereTheSettingsKeepIt)
{
    // The program always names its organisation.
    const QString organization = QCoreApplication::organizationName();
    QCoreApplication::setOrganizationName(QStringLiteral("quivane"));
    const QString file = ProcessLocale::settingsFile(QCoreApplication::organizationName(),
                                                     QCoreApplication::applicationName());
    EXPECT_EQ(file, QSettings().fileName());
    const QString key = ProcessLanguage::preferredLanguagesKey();
    for (const auto &[stored, code] :
         {std::pair {QStringList {"ja-JP"}, "ja"}, std::pair {QStringList {"en"}, "en"},
          std::pair {QStringList {}, ""}}) {
        if (stored.isEmpty())
            QSettings().remove(key);
        else
            QSettings().setValue(key, stored);
        QSettings().sync();
        EXPECT_EQ(ProcessLocale::storedCode(file), QString::fromLatin1(code));
    }
    QSettings().remove(key);
    QCoreApplication::setOrganizationName(organization);
}

}  // namespace

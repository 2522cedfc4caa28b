/*
 * Tests how LanguageEnvironment picks a translation table, from an explicit AppLanguage or else
 * the locale, and how the resulting LanguageBundle and environment look up texts. A missing key or
 * a missing table falls back to returning the key itself. setBundle emits bundleChanged only when
 * the bundle differs. A parse of the .ts sources checks that both languages carry the same, fully
 * translated ids.
 */
#include "services/language/LanguageEnvironment.h"
#include "support/LabeledRow.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// A key with a different text in each language, so a check on it shows which table was loaded.
const QString kTerminalKey = "terminal.app.terminalApp";

struct LanguageCase : LabeledRow {
    std::optional<AppLanguage> language;
    QLocale locale;
    QString folder;
    QString terminalName;
};

class BundleForLanguage : public testing::TestWithParam<LanguageCase> { };

TEST_P(BundleForLanguage, PicksTheTableOfTheLanguage)
{
    const LanguageCase &c = GetParam();
    EXPECT_EQ(LanguageEnvironment::languageFolder(c.language, c.locale), c.folder);
    const LanguageBundle bundle = LanguageEnvironment::bundleForLanguage(c.language, c.locale);
    EXPECT_EQ(bundle.path(), ":/i18n/marrowlight_" + c.folder + ".qm");
    EXPECT_EQ(bundle.text(kTerminalKey), c.terminalName);
}

const QString kJapaneseTerminal = QString::fromUtf8("ターミナル");

// An explicit language beats the locale. With none, a Japanese locale gives "ja", and every other
// locale here, French and the C locale included, falls back to "en".
INSTANTIATE_TEST_SUITE_P(
    Choices, BundleForLanguage,
    testing::Values(
        LanguageCase {"japaneseChosen", AppLanguage::ja, QLocale(QLocale::English), "ja",
                      kJapaneseTerminal},
        LanguageCase {"englishChosenOverJapaneseSystem", AppLanguage::en,
                      QLocale(QLocale::Japanese, QLocale::Japan), "en", "Terminal"},
        LanguageCase {"systemJapanese", std::nullopt, QLocale(QLocale::Japanese, QLocale::Japan),
                      "ja", kJapaneseTerminal},
        LanguageCase {"systemBritishEnglish", std::nullopt,
                      QLocale(QLocale::English, QLocale::UnitedKingdom), "en", "Terminal"},
        LanguageCase {"systemFrenchReadsEnglish", std::nullopt,
                      QLocale(QLocale::French, QLocale::France), "en", "Terminal"},
        LanguageCase {"localeWithoutLanguage", std::nullopt, QLocale::c(), "en", "Terminal"}),
    rowName);

TEST(LanguageBundle, MissingKeyReadsAsTheKeyInEveryBundle)
{
    for (auto language : {AppLanguage::ja, AppLanguage::en}) {
        const LanguageBundle bundle = LanguageEnvironment::bundleForLanguage(language);
        EXPECT_EQ(bundle.text("no.such.key"), "no.such.key");
    }
    // A default-constructed bundle has no table, so even a known key reads as itself.
    EXPECT_EQ(LanguageBundle {}.text(kTerminalKey), kTerminalKey);
}

TEST(LanguageBundle, MissingTableGivesTheFallbackBundle)
{
    // A folder expected not to hold any table, so loading from it must fail.
    const QString folder = QDir::tempPath() + "/marrowlight-no-tables-here";
    const LanguageBundle bundle
        = LanguageEnvironment::bundleForLanguage(AppLanguage::ja, QLocale::c(), folder);
    // The failure is quiet: the result equals the empty bundle, while LanguageBundle::load itself
    // reports the same failure as nullopt.
    EXPECT_EQ(bundle, LanguageBundle {});
    EXPECT_EQ(bundle.text(kTerminalKey), kTerminalKey);
    EXPECT_EQ(LanguageBundle::load(folder + "/marrowlight_ja.qm"), std::nullopt);
}

TEST(LanguageEnvironment, SwitchingTheBundleSwitchesTextsAndNotifiesOnlyOnChange)
{
    LanguageEnvironment environment(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    QSignalSpy changes(&environment, &LanguageEnvironment::bundleChanged);

    // Equality decides, not identity: a freshly built English bundle equals the one already set,
    // so no signal is emitted.
    environment.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    EXPECT_EQ(changes.count(), 0);

    environment.setBundle(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(environment.text(kTerminalKey), kJapaneseTerminal);

    // Going back to the empty bundle counts as a change too, and texts then read as their keys.
    environment.setBundle(LanguageBundle {});
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(environment.text(kTerminalKey), kTerminalKey);
}

// The ids of one translation source, with whether each has a translation.
QMap<QString, bool> idsIn(const QString &tsFile)
{
    // An unreadable file gives an empty map, which the caller's ASSERT_FALSE catches for the
    // Japanese source.
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, bool> ids;
    QString current;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Each message's id attribute is kept so the translation element that follows can be
        // recorded under it; an empty or whitespace-only translation counts as missing.
        if (xml.name() == QLatin1String("message"))
            current = xml.attributes().value("id").toString();
        else if (xml.name() == QLatin1String("translation"))
            ids[current] = !xml.readElementText().trimmed().isEmpty();
    }
    // A malformed file yields an empty map rather than the ids read so far.
    return xml.hasError() ? QMap<QString, bool> {} : ids;
}

TEST(Translations, BothLanguagesTranslateTheSameKeys)
{
    // The build names the source tree: __FILE__ is relative when the compiler
    // is run through a cache with a base folder.
    const QString folder = QStringLiteral(ML_SOURCE_DIR "/resources/i18n/marrowlight_");
    const QMap<QString, bool> japanese = idsIn(folder + "ja.ts");
    const QMap<QString, bool> english = idsIn(folder + "en.ts");
    ASSERT_FALSE(japanese.isEmpty());
    // QMap keys come back sorted, so equal lists mean both files hold exactly the same ids.
    EXPECT_EQ(japanese.keys(), english.keys());
    for (const auto &[id, translated] : japanese.asKeyValueRange())
        EXPECT_TRUE(translated) << "ja lacks " << id.toStdString();
    for (const auto &[id, translated] : english.asKeyValueRange())
        EXPECT_TRUE(translated) << "en lacks " << id.toStdString();
}

// Counts take the plural form of the language and the locale's digits.
TEST(LanguageEnvironment, CountsReadInEachLanguage)
{
    // A default-constructed QLocale takes the current default so it can be restored at the end;
    // the US English default is what groups 12345 as "12,345".
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const LanguageEnvironment english(LanguageEnvironment::bundleForLanguage(AppLanguage::en));
    const LanguageEnvironment japanese(LanguageEnvironment::bundleForLanguage(AppLanguage::ja));
    const auto items = [](const LanguageEnvironment &language, qint64 n) {
        // count takes a singular key and a plural key and picks one by n: in English, 0 and 2 both
        // take the plural, while the Japanese table reads the same for 1 and 3.
        return language.count("addressbar.itemCount.one", "addressbar.itemCount.other", n);
    };
    EXPECT_EQ(items(english, 1), "1 item");
    EXPECT_EQ(items(english, 2), "2 items");
    EXPECT_EQ(items(english, 0), "0 items");
    EXPECT_EQ(items(english, 12345), "12,345 items");
    EXPECT_EQ(items(japanese, 1), "1 項目");
    EXPECT_EQ(items(japanese, 3), "3 項目");
    QLocale::setDefault(previous);
}

}  // namespace

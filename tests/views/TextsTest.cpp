// Every text the window shows exists in English and in Japanese.
//
// The keys are collected from two places: the sources, where a key is a
// string literal handed straight to a lookup (`text(QStringLiteral("a.b"))`)
// or marked as a key (`textKey("a.b")`, `QT_TRID_NOOP("a.b")`); and the
// tables of the model that hand keys to the views at run time (the command
// catalogue, the key bindings, the group titles, the default tag names). A
// view that adds a text needs nothing here: the scan finds it, and the test
// fails until both tables hold it.

#include "model/files/FileGroup.h"
#include "model/keys/CommandCatalog.h"
#include "model/keys/KeyBinding.h"
#include "model/settings/TagPaletteEntry.h"
#include "services/language/DefaultTagNames.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

struct Use {
    QString where;  // file:line
    // The .arg calls chained to the lookup; none when there are none (the
    // text may be filled in later, away from the lookup).
    std::optional<int> arguments;
};

using Uses = QMap<QString, QList<Use>>;

const QRegularExpression &keyShape()
{
    static const QRegularExpression shape(QStringLiteral("^[a-z][A-Za-z0-9]*(\\.[A-Za-z0-9]+)+$"));
    return shape;
}

// The number of `.arg(` calls chained right after the parenthesis that closes
// the call whose argument list starts at `open`; none when there are none.
std::optional<int> chainedArguments(const QString &text, qsizetype open)
{
    int depth = 0;
    qsizetype at = open;
    for (; at < text.size(); ++at) {
        if (text.at(at) == QLatin1Char('('))
            ++depth;
        else if (text.at(at) == QLatin1Char(')') && --depth == 0)
            break;
    }
    if (at >= text.size())
        return std::nullopt;
    int count = 0;
    ++at;
    static const QRegularExpression arg(QStringLiteral("\\G\\s*\\.arg\\("));
    for (QRegularExpressionMatch m = arg.match(text, at); m.hasMatch(); m = arg.match(text, at)) {
        ++count;
        // Skip to the end of this .arg(...) call.
        int inner = 0;
        at = m.capturedEnd() - 1;
        for (; at < text.size(); ++at) {
            if (text.at(at) == QLatin1Char('('))
                ++inner;
            else if (text.at(at) == QLatin1Char(')') && --inner == 0)
                break;
        }
        ++at;
    }
    return count > 0 ? std::optional<int>(count) : std::nullopt;
}

// The keys written in one source text, with the placeholders each lookup
// fills. Comment lines are left out: they show how keys are written.
void scanSource(const QString &source, const QString &file, Uses &uses)
{
    QStringList lines = source.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.trimmed().startsWith(QLatin1String("//")))
            line.clear();
    }
    const QString text = lines.join(QLatin1Char('\n'));
    static const QRegularExpression lookup(QStringLiteral(
        "\\b(text|textKey|QT_TRID_NOOP)(\\()\\s*(?:QStringLiteral\\(\\s*|QLatin1String\\(\\s*)?"
        "u?\"([^\"\\\\]+)\""));
    for (auto it = lookup.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString key = m.captured(3);
        if (!keyShape().match(key).hasMatch())
            continue;
        const int line = int(text.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1;
        Use use {file + QLatin1Char(':') + QString::number(line), std::nullopt};
        if (m.captured(1) == QLatin1String("text"))
            use.arguments = chainedArguments(text, m.capturedStart(2));
        uses[key].append(use);
    }
}

Uses keysInSources()
{
    Uses uses;
    const QString root = QStringLiteral(ML_SOURCE_DIR "/src");
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            scanSource(QString::fromUtf8(file.readAll()), path.mid(root.size() + 1), uses);
    }
    return uses;
}

Uses keysInModelTables()
{
    Uses uses;
    const auto add = [&uses](const QString &key, const char *where) {
        uses[key].append({QString::fromLatin1(where), std::nullopt});
    };
    for (const CommandCatalog::Category &category : CommandCatalog::categories()) {
        add(category.titleKey, "command catalogue");
        for (const CommandCatalog::Entry &entry : category.entries)
            add(entry.labelKey, "command catalogue");
    }
    for (const KeyBinding::Command command : rebindableCommands)
        add(KeyBinding::labelKey(command), "key bindings");
    for (const TagPaletteEntry &entry : defaultTagPalette())
        add(defaultTagNameKey(entry.id), "default tag palette");
    const FileItem folder {QStringLiteral("/a"), QStringLiteral("a"), true, {}, {}, {}};
    const FileItem file {QStringLiteral("/b"), QStringLiteral("b"), false, {}, {}, {}};
    for (const FileGroup &group : FileGroup::groupedByDirectory({folder, file}))
        add(group.title, "directory groups");
    const auto untagged = [](const QString &) { return std::optional<QString>(); };
    for (const FileGroup &group : FileGroup::groupedByTag({file}, untagged, {}))
        add(group.title, "tag groups");
    return uses;
}

// id -> translation of one .ts file; unfinished or empty translations are
// left out, as the program would show the key for them.
QMap<QString, QString> translations(const QString &language)
{
    QMap<QString, QString> table;
    QFile file(QStringLiteral(ML_SOURCE_DIR "/resources/i18n/marrowlight_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    QXmlStreamReader xml(&file);
    QString id;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("message")) {
            id = xml.attributes().value(QLatin1String("id")).toString();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = !xml.attributes().value(QLatin1String("type")).isEmpty();
            const QString text = xml.readElementText();
            if (!id.isEmpty() && !unfinished && !text.isEmpty())
                table.insert(id, text);
        }
    }
    EXPECT_FALSE(xml.hasError()) << language.toStdString() << ": "
                                 << xml.errorString().toStdString();
    return table;
}

QList<int> placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+)"));
    QSet<int> numbers;
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        numbers.insert(it.next().captured(1).toInt());
    QList<int> sorted(numbers.cbegin(), numbers.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

TEST(Texts, TheScanFindsKeysWhereverTheyAreWritten)
{
    Uses uses;
    scanSource(
        QStringLiteral("a = lang.text(QStringLiteral(\"one.key\"));\n"
                       "b = m_language.text(u\"two.key\"_s).arg(x).arg(y, 2);\n"
                       "Hint {QStringLiteral(\"esc\"), textKey(\"three.key\"), true};\n"
                       "QT_TRID_NOOP(\"four.key\"); image.text(QStringLiteral(\"Thumb::URI\"));\n"
                       "c = QStringLiteral(\"not.looked.up\");\n"
                       "    // lang.text(QStringLiteral(\"in.a.comment\"))"),
        QStringLiteral("x.cpp"), uses);
    EXPECT_EQ(uses.keys(),
              (QStringList {QStringLiteral("four.key"), QStringLiteral("one.key"),
                            QStringLiteral("three.key"), QStringLiteral("two.key")}));
    EXPECT_FALSE(uses.value(QStringLiteral("one.key")).first().arguments);
    EXPECT_EQ(uses.value(QStringLiteral("two.key")).first().arguments, 2);
    EXPECT_EQ(uses.value(QStringLiteral("two.key")).first().where, QStringLiteral("x.cpp:2"));
    EXPECT_FALSE(uses.value(QStringLiteral("three.key")).first().arguments);
}

TEST(Texts, EveryKeyTheProgramLooksUpHasAnEnglishAndAJapaneseText)
{
    Uses uses = keysInSources();
    const Uses fromTables = keysInModelTables();
    for (auto it = fromTables.cbegin(); it != fromTables.cend(); ++it)
        uses[it.key()].append(it.value());
    ASSERT_GT(uses.size(), 50) << "the scan found almost nothing: is ML_SOURCE_DIR right?";

    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ja")}) {
        const QMap<QString, QString> table = translations(language);
        QStringList missing;
        for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
            if (!table.contains(it.key()))
                missing << it.key() + QStringLiteral(" (") + it.value().first().where
                        + QLatin1Char(')');
        }
        EXPECT_TRUE(missing.isEmpty())
            << "marrowlight_" << language.toStdString() << ".ts lacks:\n  "
            << missing.join(QStringLiteral("\n  ")).toStdString();
    }
}

TEST(Texts, PlaceholdersAgreeBetweenTheLanguagesAndTheCallers)
{
    const QMap<QString, QString> english = translations(QStringLiteral("en"));
    const QMap<QString, QString> japanese = translations(QStringLiteral("ja"));
    const Uses uses = keysInSources();
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        const QList<int> inEnglish = placeholders(it.value());
        const QString key = it.key();
        EXPECT_EQ(inEnglish, placeholders(japanese.value(key)))
            << key.toStdString() << ": English and Japanese fill different placeholders";
        for (int i = 0; i < inEnglish.size(); ++i)
            EXPECT_EQ(inEnglish.at(i), i + 1)
                << key.toStdString() << ": placeholders skip a number";
        for (const Use &use : uses.value(key)) {
            if (use.arguments) {
                EXPECT_EQ(*use.arguments, inEnglish.size())
                    << key.toStdString() << " at " << use.where.toStdString();
            }
        }
    }
}

// Japanese texts whose first wording said something else than the window
// does: "each" for a single item, a destination only a move has, "deleted"
// for a move to the Trash, a reason that repeated its sentence's verb, and
// the folder chooser's words where the window has its own.
struct PinnedText {
    const char *key;
    const char *japanese;
};

void PrintTo(const PinnedText &pinned, std::ostream *out)
{
    *out << pinned.key;
}

class PinnedJapanese : public testing::TestWithParam<PinnedText> { };

TEST_P(PinnedJapanese, ReadsAsTheWindowMeansIt)
{
    static const QMap<QString, QString> japanese = translations(QStringLiteral("ja"));
    const QString text = japanese.value(QString::fromLatin1(GetParam().key));
    EXPECT_TRUE(text == QString::fromUtf8(GetParam().japanese))
        << "reads " << text.toStdString() << "\nwanted " << GetParam().japanese;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PinnedJapanese,
    testing::Values(
        PinnedText {
            "conflict.message.withDest.one",
            "「%2」には同じ名前の項目がすでにあります（%1 項目）。どうするか選んでください。"},
        PinnedText {"conflict.message.withDest.other",
                    "「%2」には同じ名前の項目がすでにあります（%1 項目）。"
                    "項目ごとにどうするか選んでください。"},
        PinnedText {
            "conflict.message.withoutDest.one",
            "宛先には同じ名前の項目がすでにあります（%1 項目）。どうするか選んでください。"},
        PinnedText {"conflict.message.withoutDest.other",
                    "宛先には同じ名前の項目がすでにあります（%1 項目）。"
                    "項目ごとにどうするか選んでください。"},
        PinnedText {"delete.failure.refusedBecause",
                    "「%1」をゴミ箱に入れられませんでした。%2。何も変更されていません。"},
        PinnedText {"transfer.failure.refusedBecause",
                    "「%1」を移動またはコピーできませんでした。%2。何も変更されていません。"},
        PinnedText {"batchRename.failure.refusedBecause",
                    "「%1」をリネームできませんでした。%2。何も変更されていません。"},
        PinnedText {"error.reason.undecodableName", "名前が UTF-8 のテキストではありません"},
        PinnedText {"content.open.undecodableName",
                    "「%1」は名前が UTF-8 のテキストではないため開けません。"},
        PinnedText {"error.itemFailed", "「%1」：%2"},
        PinnedText {"startup.sweep.replacedNotFound",
                    "%1：元の項目も置き換える項目もなく、元の項目はゴミ箱にも見つかりませんでした"},
        PinnedText {"startup.sweep.unsettledOnly",
                    "前回の Marrowlight の実行中にファイル操作が中断されました。"
                    "次の項目はそのままにしてあります：\n%1"},
        PinnedText {"chooser.label.folder", "フォルダ:"},
        PinnedText {"chooser.label.kind", "種類:"}, PinnedText {"kind.folder", "フォルダ"},
        PinnedText {"fileList.column.kind", "種類"},
        PinnedText {"fileList.column.dateModified", "変更日"}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.key);
        name.remove(QLatin1Char('.'));
        return name.toStdString();
    });

}  // namespace

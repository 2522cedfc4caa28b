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

// Built once on first call and shared by every scan. A key starts with a lowercase letter and
// needs at least one dot-separated part after it. So "one.key" passes, while "Thumb::URI" (capital
// first letter, no dot) and a bare "esc" do not.
const QRegularExpression &keyShape()
{
    // The anchors make the whole literal match, not just a piece of it.
    static const QRegularExpression shape(QStringLiteral("^[a-z][A-Za-z0-9]*(\\.[A-Za-z0-9]+)+$"));
    return shape;
}

// The number of `.arg(` calls chained right after the parenthesis that closes
// the call whose argument list starts at `open`; none when there are none.
std::optional<int> chainedArguments(const QString &text, qsizetype open)
{
    // The scan walks forward from the opening parenthesis, counting depth until it reaches the
    // parenthesis that closes the lookup itself. In `text(QStringLiteral("k")).arg(x)`, the inner
    // `QStringLiteral(` raises depth to 2, so only the second `)` ends the loop.
    int depth = 0;
    qsizetype at = open;
    for (; at < text.size(); ++at) {
        if (text.at(at) == QLatin1Char('('))
            ++depth;
        else if (text.at(at) == QLatin1Char(')') && --depth == 0)
            break;
    }
    // The parentheses never balanced before the end of the text, so there is no closing point to
    // count from.
    if (at >= text.size())
        return std::nullopt;
    int count = 0;
    // Step past the closing parenthesis; the first `.arg(` must start here.
    ++at;
    // `\G` pins each match to exactly `at`. So only calls chained directly after the closing
    // parenthesis (whitespace allowed) count. An `.arg(` later on the line, on another expression,
    // does not.
    static const QRegularExpression arg(QStringLiteral("\\G\\s*\\.arg\\("));
    // Each pass matches one `.arg(` at `at` and then moves `at` past that call's closing
    // parenthesis. For `text(u"two.key"_s).arg(x).arg(y, 2)` this runs twice and gives 2.
    for (QRegularExpressionMatch m = arg.match(text, at); m.hasMatch(); m = arg.match(text, at)) {
        ++count;
        // Skip to the end of this .arg(...) call.
        int inner = 0;
        // capturedEnd() - 1 is the `(` that ends the match, so the inner count starts at 1 and
        // stops on its matching `)`, even for nested calls in the arguments.
        at = m.capturedEnd() - 1;
        for (; at < text.size(); ++at) {
            if (text.at(at) == QLatin1Char('('))
                ++inner;
            else if (text.at(at) == QLatin1Char(')') && --inner == 0)
                break;
        }
        // Move past that `)` so the next `\G` match looks right after this call.
        ++at;
    }
    // Zero chained calls becomes nullopt, not 0. The placeholder test then skips this use instead
    // of demanding a text with no placeholders.
    return count > 0 ? std::optional<int>(count) : std::nullopt;
}

// The keys written in one source text, with the placeholders each lookup
// fills. Comment lines are left out: they show how keys are written.
void scanSource(const QString &source, const QString &file, Uses &uses)
{
    // Comment lines are emptied rather than dropped, so every line keeps its number and the
    // `file:line` in each Use still points at the right line.
    QStringList lines = source.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.trimmed().startsWith(QLatin1String("//")))
            line.clear();
    }
    const QString text = lines.join(QLatin1Char('\n'));
    // Group 1 is the function name and group 3 the key. Group 2 captures only the opening
    // parenthesis, so its position can be handed to chainedArguments. A bare literal,
    // `QStringLiteral(`, `QLatin1String(` and a `u` prefix are accepted; a `_s` suffix lies after
    // the closing quote and is not read. `\b` lets `lang.text(` and `image.text(` both match, so
    // keyShape has to drop non-keys.
    static const QRegularExpression lookup(QStringLiteral(
        "\\b(text|textKey|QT_TRID_NOOP)(\\()\\s*(?:QStringLiteral\\(\\s*|QLatin1String\\(\\s*)?"
        "u?\"([^\"\\\\]+)\""));
    for (auto it = lookup.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString key = m.captured(3);
        // This drops literals passed to a same-named function that are not keys, such as
        // "Thumb::URI".
        if (!keyShape().match(key).hasMatch())
            continue;
        const int line = int(text.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1;
        Use use {file + QLatin1Char(':') + QString::number(line), std::nullopt};
        // Only `text(` is a lookup whose result can take `.arg` calls. `textKey` and
        // `QT_TRID_NOOP` merely mark a key, so their uses keep no argument count.
        if (m.captured(1) == QLatin1String("text"))
            use.arguments = chainedArguments(text, m.capturedStart(2));
        // A key written in several places keeps one Use per place, in scan order.
        uses[key].append(use);
    }
}

// Reads every .cpp and .h file under the source tree, recursing into subfolders. A file that
// cannot be opened is skipped without a failure.
Uses keysInSources()
{
    Uses uses;
    // ML_SOURCE_DIR must expand to a string literal, since it is joined to "/src" at compile time.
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

// Collects keys that the model hands to views at run time, which no source literal shows. They
// have no call site, so their Uses carry no argument count.
Uses keysInModelTables()
{
    Uses uses;
    // `where` names the table instead of a file:line, and that is what a missing-key report shows
    // for these keys.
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
    // The two items differ only in path, name and the third field. Each title groupedByDirectory
    // forms from them is taken as a key.
    const FileItem folder {QStringLiteral("/a"), QStringLiteral("a"), true, {}, {}, {}};
    const FileItem file {QStringLiteral("/b"), QStringLiteral("b"), false, {}, {}, {}};
    for (const FileGroup &group : FileGroup::groupedByDirectory({folder, file}))
        add(group.title, "directory groups");
    // The tag lookup gives no tag for any item; each group title that groupedByTag then returns is
    // collected.
    const auto untagged = [](const QString &) { return std::optional<QString>(); };
    for (const FileGroup &group : FileGroup::groupedByTag({file}, untagged, {}))
        add(group.title, "tag groups");
    return uses;
}

// id -> translation of one .ts file; unfinished or empty translations are
// left out, as the program would show the key for them.
QMap<QString, QString> translations(const QString &language)
{
    // A .ts file that cannot be opened gives an empty table. Every key then shows up as missing,
    // which points at the file.
    QMap<QString, QString> table;
    QFile file(QStringLiteral(ML_SOURCE_DIR "/resources/i18n/marrowlight_%1.ts").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    QXmlStreamReader xml(&file);
    // id carries over from the latest <message> start to the <translation> inside it. This depends
    // on the message element opening before its translation, as in .ts files.
    QString id;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("message")) {
            id = xml.attributes().value(QLatin1String("id")).toString();
        } else if (xml.name() == QLatin1String("translation")) {
            // Any non-empty type attribute counts: in .ts files it marks unfinished, vanished or
            // obsolete entries, none of which the program shows.
            const bool unfinished = !xml.attributes().value(QLatin1String("type")).isEmpty();
            // This reads up to the closing tag, so the loop continues after the translation.
            const QString text = xml.readElementText();
            // A message without an id attribute leaves id empty and is skipped. So is an empty
            // translation.
            if (!id.isEmpty() && !unfinished && !text.isEmpty())
                table.insert(id, text);
        }
    }
    // A parse error fails the test, but what was read up to that point is still returned and
    // checked.
    EXPECT_FALSE(xml.hasError()) << language.toStdString() << ": "
                                 << xml.errorString().toStdString();
    return table;
}

// Returns the distinct placeholder numbers in ascending order. "%2 of %1, %1" gives [1, 2]; the
// QSet folds repeats, so a text may use one placeholder twice.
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

// Runs the scanner on a made-up source with each written form. "Thumb::URI" fails keyShape,
// "not.looked.up" is not passed to a lookup, and the last line is blanked as a comment.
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
    // QMap keeps keys sorted, which gives the order four, one, three, two.
    EXPECT_EQ(uses.keys(),
              (QStringList {QStringLiteral("four.key"), QStringLiteral("one.key"),
                            QStringLiteral("three.key"), QStringLiteral("two.key")}));
    EXPECT_FALSE(uses.value(QStringLiteral("one.key")).first().arguments);
    // Both `.arg(x)` and `.arg(y, 2)` are counted, whatever their own argument counts.
    EXPECT_EQ(uses.value(QStringLiteral("two.key")).first().arguments, 2);
    EXPECT_EQ(uses.value(QStringLiteral("two.key")).first().where, QStringLiteral("x.cpp:2"));
    // It is a textKey use, so no argument count is kept even if one were chained.
    EXPECT_FALSE(uses.value(QStringLiteral("three.key")).first().arguments);
}

TEST(Texts, EveryKeyTheProgramLooksUpHasAnEnglishAndAJapaneseText)
{
    Uses uses = keysInSources();
    // Keys from the sources and from the model tables are merged, so a key in both keeps all its
    // uses.
    const Uses fromTables = keysInModelTables();
    for (auto it = fromTables.cbegin(); it != fromTables.cend(); ++it)
        uses[it.key()].append(it.value());
    // If ML_SOURCE_DIR were wrong, the scan would find nothing and the checks below would pass
    // with nothing checked.
    ASSERT_GT(uses.size(), 50) << "the scan found almost nothing: is ML_SOURCE_DIR right?";

    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ja")}) {
        const QMap<QString, QString> table = translations(language);
        QStringList missing;
        for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
            // The report names the key's first use; every key in the map has at least one, since
            // keys are only added with a use.
            if (!table.contains(it.key()))
                missing << it.key() + QStringLiteral(" (") + it.value().first().where
                        + QLatin1Char(')');
        }
        EXPECT_TRUE(missing.isEmpty())
            << "marrowlight_" << language.toStdString() << ".ts lacks:\n  "
            << missing.join(QStringLiteral("\n  ")).toStdString();
    }
}

// Three rules for each English text. Japanese fills the same placeholders. Placeholders run 1, 2,
// … n with no gap. Each source lookup with chained `.arg` calls makes exactly n of them; "%1 of
// %2" needs two.
TEST(Texts, PlaceholdersAgreeBetweenTheLanguagesAndTheCallers)
{
    const QMap<QString, QString> english = translations(QStringLiteral("en"));
    const QMap<QString, QString> japanese = translations(QStringLiteral("ja"));
    // Only source uses can carry argument counts; model-table uses never do.
    const Uses uses = keysInSources();
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        const QList<int> inEnglish = placeholders(it.value());
        const QString key = it.key();
        // A key missing from Japanese reads as empty and gives []. It only agrees when English has
        // no placeholders either.
        EXPECT_EQ(inEnglish, placeholders(japanese.value(key)))
            << key.toStdString() << ": English and Japanese fill different placeholders";
        // [1, 3] fails at index 1, where 3 is not 2.
        for (int i = 0; i < inEnglish.size(); ++i)
            EXPECT_EQ(inEnglish.at(i), i + 1)
                << key.toStdString() << ": placeholders skip a number";
        // A key that is in English but not in the scan gives an empty list, so no caller is
        // checked.
        for (const Use &use : uses.value(key)) {
            if (use.arguments) {
                EXPECT_EQ(*use.arguments, inEnglish.size())
                    << key.toStdString() << " at " << use.where.toStdString();
            }
        }
    }
}

// Texts whose first wording said something else than the window does:
// "each" for a single item, a destination only a move has, "deleted" for a
// move to the Trash, a reason that repeated its sentence's verb, a file that
// "refuses" to be overwritten, one item "remaining as" two names, the
// system's own words and punctuation inside a sentence, and the folder
// chooser's words where the window has its own.
struct PinnedText {
    // The key looked up in the .ts table.
    const char *key;
    // The wanted wording as UTF-8, compared character for character with the translation.
    const char *text;
};

// googletest finds this overload by argument-dependent lookup when it prints a parameter. Only the
// key is printed, not the whole text.
void PrintTo(const PinnedText &pinned, std::ostream *out)
{
    *out << pinned.key;
}

// Test names may not hold dots, so they are removed. "error.itemFailed" names its case
// "erroritemFailed".
std::string pinnedName(const testing::TestParamInfo<PinnedText> &info)
{
    QString name = QString::fromLatin1(info.param.key);
    name.remove(QLatin1Char('.'));
    return name.toStdString();
}

void expectPinned(const QMap<QString, QString> &table, const PinnedText &pinned)
{
    // A key missing from the table reads as an empty string, so the check fails and shows an empty
    // "reads" line.
    const QString text = table.value(QString::fromLatin1(pinned.key));
    // The failure message prints both the current and the wanted text, one above the other.
    EXPECT_TRUE(text == QString::fromUtf8(pinned.text))
        << "reads " << text.toStdString() << "\nwanted " << pinned.text;
}

class PinnedJapanese : public testing::TestWithParam<PinnedText> { };

TEST_P(PinnedJapanese, ReadsAsTheWindowMeansIt)
{
    // The static table is parsed once, on first use, and shared by every pinned case rather than
    // re-read for each one.
    static const QMap<QString, QString> japanese = translations(QStringLiteral("ja"));
    expectPinned(japanese, GetParam());
}

class PinnedEnglish : public testing::TestWithParam<PinnedText> { };

TEST_P(PinnedEnglish, ReadsAsTheWindowMeansIt)
{
    // Parsed once, like the Japanese table, and shared by every English case.
    static const QMap<QString, QString> english = translations(QStringLiteral("en"));
    expectPinned(english, GetParam());
}

// The two lines every start-up notice of a cut-off operation opens with.
#define ML_SWEPT_JA                                                                                \
    "前回の Marrowlight の実行中にファイル操作が中断されました。"           \
    "途中だった処理を完了するか元に戻しました"
// These macros give a shared opening for pinned texts by string-literal concatenation. The English
// one stops without a period, so each use ends the sentence with its own count and punctuation.
#define ML_SWEPT_EN                                                                                \
    "A file operation was interrupted the last time Marrowlight ran. "                             \
    "Its unfinished work has been completed or undone"
// The same text serves both the .one and the .other key.
#define ML_UNSAVED_JA                                                                                        \
    "内容が失われないよう、次のファイルには今回の変更を保存しません：\n%1\n" \
    "ファイルを別の場所に移すか修復してから、Marrowlight を起動し直してください。"

// Each case becomes a separate test named after its key, so a failure names the text that drifted.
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
        PinnedText {
            "startup.sweep.replacedNotFound",
            "%1：元の項目も置き換え後の項目もなく、元の項目はゴミ箱にも見つかりませんでした。"},
        PinnedText {"startup.sweep.replacedInTrash",
                    "%1：元の項目を元の場所に戻せませんでした。ゴミ箱の %2 を確認してください。"},
        PinnedText {"startup.sweep.replacedAmong",
                    "%1：元の項目はゴミ箱の %2 のいずれかですが、どれが元の項目か特定できないため、"
                    "元の場所には戻していません。"},
        PinnedText {"startup.sweep.journalKept",
                    "%1：中断された操作の記録を削除できませんでした。"
                    "記録はそのまま残し、次回の起動時にもう一度処理します。"},
        PinnedText {"startup.sweep.journalKeptSettled",
                    "%1：中断された操作の記録を削除できませんでした。"
                    "処理は完了しているため、再び実行されることはありません。"
                    "記録は次回以降の起動時に削除します。"},
        PinnedText {"startup.sweep.settled.one", ML_SWEPT_JA "（%1 項目）。"},
        PinnedText {"startup.sweep.settled.other", ML_SWEPT_JA "（%1 項目）。"},
        PinnedText {"startup.sweep.unsettled.one",
                    ML_SWEPT_JA "（%1 項目）。次の項目はそのままにしてあります：\n%2"},
        PinnedText {"startup.sweep.unsettled.other",
                    ML_SWEPT_JA "（%1 項目）。次の項目はそのままにしてあります：\n%2"},
        PinnedText {"startup.sweep.unsettledOnly",
                    "前回の Marrowlight の実行中にファイル操作が中断されました。"
                    "次の項目はそのままにしてあります：\n%1"},
        PinnedText {"startup.unsaved.one", ML_UNSAVED_JA},
        PinnedText {"startup.unsaved.other", ML_UNSAVED_JA},
        PinnedText {"startup.unsaved.reason.damaged",
                    "内容が壊れていて、別の名前に変更することも複製することもできませんでした。"},
        PinnedText {"startup.unsaved.reason.newerVersion",
                    "新しいバージョンの Marrowlight で保存されたもので、"
                    "別の名前に変更することも複製することもできませんでした。"},
        PinnedText {"startup.unsaved.reason.notAFile",
                    "この名前で、読み込めるファイルではないもの（フォルダなど）があります。"},
        PinnedText {"startup.unsaved.reason.tooLarge",
                    "データファイルとしては大きすぎ、別の名前に変更することもできませんでした。"},
        PinnedText {"startup.unsaved.reason.unreadable",
                    "読み込めず、別の名前に変更することも複製することもできませんでした。"},
        PinnedText {"launch.failure.cannotStart", "「%1」を起動できませんでした：%2。"},
        PinnedText {"launch.reason.programNotFound", "プログラムが見つかりません"},
        PinnedText {"launch.reason.unusableCommandLine",
                    "アプリケーションの起動コマンドを解釈できません"},
        PinnedText {"launch.reason.terminalNotFound",
                    "実行に使うターミナルがインストールされていません"},
        PinnedText {"chooser.label.folder", "フォルダ:"},
        PinnedText {"chooser.label.kind", "種類:"}, PinnedText {"kind.folder", "フォルダ"},
        PinnedText {"fileList.column.kind", "種類"},
        PinnedText {"fileList.column.dateModified", "変更日"}),
    pinnedName);

// The English wording pinned for the texts listed above; the shared sweep opening is pasted in
// from the macro.
INSTANTIATE_TEST_SUITE_P(
    Texts, PinnedEnglish,
    testing::Values(
        PinnedText {"delete.failure.permissionDenied",
                    "“%1” couldn’t be moved to the Trash because you don’t have permission. "
                    "Check its permissions. All items were put back where they were."},
        PinnedText {"delete.failure.failedBecause",
                    "“%1” couldn’t be moved to the Trash: %2. All items were put back where they "
                    "were."},
        PinnedText {"delete.failure.failed",
                    "“%1” couldn’t be moved to the Trash. All items were put back where they "
                    "were."},
        PinnedText {"delete.failure.rollbackFailed",
                    "The move to the Trash failed, and the items couldn’t be put back. Check the "
                    "Trash."},
        PinnedText {"delete.failure.rollbackFailedNames",
                    "The move to the Trash failed, and these items couldn’t be put back: %1. "
                    "Check the Trash."},
        PinnedText {"startup.sweep.settled.one", ML_SWEPT_EN " (%1 item)."},
        PinnedText {"startup.sweep.settled.other", ML_SWEPT_EN " (%1 items)."},
        PinnedText {"startup.sweep.unsettled.one",
                    ML_SWEPT_EN " (%1 item); these were left as they are:\n%2"},
        PinnedText {"startup.sweep.unsettled.other",
                    ML_SWEPT_EN " (%1 items); these were left as they are:\n%2"},
        PinnedText {"startup.sweep.unsettledOnly",
                    "A file operation was interrupted the last time Marrowlight ran. These were "
                    "left as they are:\n%1"},
        PinnedText {"startup.sweep.replacedInTrash",
                    "%1: the original item couldn’t be put back. Check %2 in the Trash."},
        PinnedText {"startup.sweep.replacedNotFound",
                    "%1: neither the original item nor its replacement is there, and the original "
                    "item wasn’t found in the Trash."},
        PinnedText {"startup.sweep.replacedAmong",
                    "%1: the original item is one of %2 in the Trash; Marrowlight couldn’t tell "
                    "which, so none was put back."},
        PinnedText {"startup.sweep.journalKept",
                    "%1: the record of the interrupted operation couldn’t be removed. Marrowlight "
                    "will keep it and go through it again the next time it starts."},
        PinnedText {"startup.sweep.journalKeptSettled",
                    "%1: the record of the interrupted operation couldn’t be removed. Its work is "
                    "done and won’t be repeated; Marrowlight will remove the record on a later "
                    "start."},
        PinnedText {"error.reason.notFound", "The item doesn’t exist"},
        PinnedText {"error.reason.permissionDenied", "You don’t have permission"},
        PinnedText {"launch.failure.cannotStart", "“%1” couldn’t be started: %2."},
        PinnedText {"launch.reason.programNotFound", "The program doesn’t exist"},
        PinnedText {"launch.reason.terminalNotFound", "There’s no terminal to run it in"}),
    pinnedName);

#undef ML_SWEPT_JA
#undef ML_SWEPT_EN
#undef ML_UNSAVED_JA

}  // namespace

/*
 * Shared text helpers for the name sheets: one trims spaces and tabs at both ends, the other gives
 * the message explaining why a typed name is refused.
 */
#include "views/sheets/SheetText.h"

#include "model/files/NewNameValidity.h"
#include "services/language/LanguageEnvironment.h"

namespace {

bool isSpaceOrTab(QChar c)
{
    // Line breaks are not Unicode space separators, so they are kept.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

}  // namespace

QString trimmedSpacesAndTabs(const QString &name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isSpaceOrTab(name.at(begin)))
        ++begin;
    // The check end > begin lets an all-space name come out empty. Example: "\t a \t" gives begin
    // 2 and end 3, so the result is "a".
    while (end > begin && isSpaceOrTab(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

QString nameFaultText(const LanguageEnvironment &language, const QString &name, bool refusingColon)
{
    switch (componentFault(name)) {
    case ComponentFault::separator:
        return language.text(QStringLiteral("create.error.invalidChar"));
    case ComponentFault::dotName:
        return language.text(QStringLiteral("create.error.reservedName"));
    case ComponentFault::empty:
    case ComponentFault::none:
        break;
    }
    // The colon test comes after the component faults, so "a/b:c" gets the separator message.
    if (refusingColon && name.contains(QLatin1Char(':')))
        return language.text(QStringLiteral("rename.error.colon"));
    return {};
}

#include "views/sheets/SheetText.h"

namespace {

bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

}  // namespace

QString trimmedSpacesAndTabs(const QString &name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isSpaceOrTab(name.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

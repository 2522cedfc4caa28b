// Starts as marrowlight does, in the language given as the only argument
// ("ja", "en", "" for the system's), then prints what Qt took from the
// environment, one fact a line: the system locale's short date format, the
// system's first preferred language, the font families that draw a line of
// Japanese with Latin text and punctuation, and FC_LANG and LC_TIME as the
// programs it starts would get them.

#include "app/ProcessLocale.h"

#include <QApplication>
#include <QGlyphRun>
#include <QLocale>
#include <QRawFont>
#include <QTextLayout>
#include <QTextStream>

int main(int argc, char **argv)
{
    ProcessLocale locale(argc > 1 ? QString::fromLatin1(argv[1]) : QString());
    QApplication application(argc, argv);
    locale.settleFonts();

    QTextLayout line(QStringLiteral("ファイル… abc... 名前"), QApplication::font());
    line.beginLayout();
    line.createLine();
    line.endLayout();
    QStringList families;
    for (const QGlyphRun &run : line.glyphRuns()) {
        if (!families.contains(run.rawFont().familyName()))
            families << run.rawFont().familyName();
    }
    QTextStream out(stdout);
    out << QLocale::system().dateFormat(QLocale::ShortFormat) << '\n'
        << QLocale::system().uiLanguages().value(0) << '\n'
        << families.join(QLatin1Char(',')) << '\n'
        << qEnvironmentVariable("FC_LANG", QStringLiteral("-")) << '\n'
        << qEnvironmentVariable("LC_TIME", QStringLiteral("-")) << '\n';
    return 0;
}

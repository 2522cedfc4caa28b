#include "app/ProcessLocale.h"

#include "model/settings/AppLanguage.h"
#include "services/language/ProcessLanguage.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

namespace {

// The categories of the formats Qt takes from the environment for the system
// locale. The messages category stays the user's: it gives the system's
// preferred languages, which the language setting's "system" choice follows.
constexpr const char *kFormatCategories[] {"LC_TIME", "LC_NUMERIC", "LC_MONETARY",
                                           "LC_MEASUREMENT"};

// The locale the environment gives the formats, as the C library reads it.
QByteArray environmentFormats()
{
    for (const char *name : {"LC_ALL", "LC_TIME", "LANG"}) {
        if (const QByteArray value = qgetenv(name); !value.isEmpty())
            return value;
    }
    return QByteArrayLiteral("C");
}

}  // namespace

ProcessLocale::ProcessLocale(const QString &code)
{
    if (code.isEmpty())
        return;
    // The formats: only when the environment's are of another language (an
    // English system in Britain keeps its own).
    if (languageCode(QString::fromLocal8Bit(environmentFormats())) != code) {
        const qsizetype formats = m_saved.size();
        const QByteArray all = qgetenv("LC_ALL");
        if (!all.isEmpty()) {
            // LC_ALL would override every category: it stays the messages'.
            set("LC_MESSAGES", all);
            set("LC_ALL", {});
        }
        const QByteArray name = QLocale(code).name().toLatin1() + QByteArrayLiteral(".UTF-8");
        for (const char *category : kFormatCategories)
            set(category, name);
        // Qt reads them now and keeps them for the life of the process.
        (void)QLocale::system();
        restoreFrom(formats);
    }
    set("FC_LANG", code.toLatin1());
}

ProcessLocale::~ProcessLocale()
{
    restoreFrom(0);
}

void ProcessLocale::settleFonts()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        (void)QFontInfo(QGuiApplication::font()).family();
    restoreFrom(0);
}

void ProcessLocale::set(const char *name, const QByteArray &value)
{
    m_saved.append(
        {name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

void ProcessLocale::restoreFrom(qsizetype first)
{
    while (m_saved.size() > first) {
        const auto [name, value] = m_saved.takeLast();
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
}

QString ProcessLocale::storedCode(const QString &settingsFile)
{
    const QStringList stored = QSettings(settingsFile, QSettings::IniFormat)
                                   .value(ProcessLanguage::preferredLanguagesKey())
                                   .toStringList();
    return stored.isEmpty() || stored.first().isEmpty() ? QString()
                                                        : ProcessLanguage::codeOf(stored.first());
}

QString ProcessLocale::settingsFile(const QString &organization, const QString &application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1Char('/') + organization + QLatin1Char('/') + application
        + QStringLiteral(".conf");
}

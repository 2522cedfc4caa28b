/*
 * Sets the process's default locale and Qt's translators from a language identifier.
 * effectiveIdentifier picks the identifier, codeOf reduces it to a language code, and apply
 * installs up to two translators held through unique_ptr: the supplement, and Qt's table when
 * qtbase_<code> loads. Each apply first removes what an earlier call installed, and the destructor
 * removes both, so the application is never left holding a destroyed translator.
 */
#include "services/language/ProcessLanguage.h"

#include "model/settings/AppLanguage.h"
#include "services/language/LanguageEnvironment.h"
#include "services/language/QtTextSupplement.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

ProcessLanguage::ProcessLanguage() = default;

ProcessLanguage::~ProcessLanguage()
{
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
    if (m_supplement)
        QCoreApplication::removeTranslator(m_supplement.get());
}

QString ProcessLanguage::codeOf(const QString &identifier)
{
    const QString code = languageCode(identifier);
    // The C and POSIX locales report their code as "c" or "posix"; these, and an empty code, all
    // count as English.
    if (code == QLatin1String("c") || code == QLatin1String("posix") || code.isEmpty())
        return QStringLiteral("en");
    return code;
}

// An empty first entry counts as no choice, so a stored list of "" then "de" falls through to the
// system's list, not to "de".
QString ProcessLanguage::effectiveIdentifier(const QStringList &stored, const QStringList &system)
{
    if (!stored.isEmpty() && !stored.first().isEmpty())
        return stored.first();
    if (!system.isEmpty() && !system.first().isEmpty())
        return system.first();
    return QStringLiteral("en");
}

void ProcessLanguage::apply(const QString &identifier, const QString &qtTranslations)
{
    const QString code = codeOf(identifier);
    // A bare "ja" gives Japanese in Japan; the system's own region is kept
    // when it already speaks the language (English in Britain stays so).
    const QLocale system = QLocale::system();
    const QLocale chosen(code);
    QLocale::setDefault(system.language() == chosen.language() ? system : chosen);

    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator.get());
        m_qtTranslator.reset();
    }
    if (m_supplement) {
        QCoreApplication::removeTranslator(m_supplement.get());
        m_supplement.reset();
    }
    if (code == QLatin1String("en"))
        return;  // Qt's own texts are English already.
    // Installed first, so that it is asked after Qt's own table.
    m_supplement = std::make_unique<QtTextSupplement>(
        LanguageEnvironment::bundleForLanguage(std::nullopt, chosen));
    QCoreApplication::installTranslator(m_supplement.get());
    auto table = std::make_unique<QTranslator>();
    const QString folder = qtTranslations.isEmpty()
        ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
        : qtTranslations;
    // A missing qtbase file leaves only the supplement installed and m_qtTranslator null, so
    // qtTranslator() reports no table.
    if (!table->load(QStringLiteral("qtbase_") + code, folder))
        return;
    QCoreApplication::installTranslator(table.get());
    m_qtTranslator = std::move(table);
}

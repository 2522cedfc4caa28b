#include "services/language/LanguageBundle.h"

#include <QTranslator>

std::optional<LanguageBundle> LanguageBundle::load(const QString &path)
{
    auto table = std::make_shared<QTranslator>();
    if (!table->load(path))
        return std::nullopt;
    LanguageBundle bundle;
    bundle.m_path = path;
    bundle.m_table = std::move(table);
    return bundle;
}

QString LanguageBundle::text(const QString &key) const
{
    if (!m_table)
        return key;
    // An id-based table is keyed by the id alone; a missing id gives "".
    const QString text = m_table->translate(nullptr, key.toUtf8().constData());
    return text.isEmpty() ? key : text;
}

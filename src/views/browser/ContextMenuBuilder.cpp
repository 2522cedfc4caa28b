/*
 * Fills one QMenu with pane entries. add looks the key's text up in the language environment and
 * goes through addUnder, which creates the action, names it and ties the stored callable to the
 * action's triggered signal. addOpenAs builds a submenu from openAsList whose entries hand the
 * path to the registry. The builder keeps references only, so the menu and the language
 * environment must outlive it while entries are added.
 */
#include "views/browser/ContextMenuBuilder.h"

#include "platform/desktop/ApplicationRegistry.h"
#include "platform/desktop/ProcessLauncher.h"
#include "platform/files/NativeName.h"
#include "services/language/LanguageEnvironment.h"
#include "services/logging/Log.h"
#include "views/browser/OpenAsList.h"
#include "views/common/ShownAsWritten.h"

#include <QMenu>

ContextMenuBuilder::ContextMenuBuilder(QMenu &menu, LanguageEnvironment &language)
    : m_menu(menu)
    , m_language(language)
{ }

QAction *ContextMenuBuilder::add(const QString &key, std::function<void()> action)
{
    // The key serves twice: it becomes the entry's object name and, translated, its title.
    return addUnder(m_menu, key, m_language.text(key), std::move(action));
}

QAction *ContextMenuBuilder::addUnder(QMenu &submenu, const QString &name, const QString &title,
                                      std::function<void()> action)
{
    QAction *entry = submenu.addAction(shownAsWritten(title));
    entry->setObjectName(name);
    // The entry is the connection's context, so the connection and the captured callable go when
    // the action is deleted with its menu.
    QObject::connect(entry, &QAction::triggered, entry, [action = std::move(action)] { action(); });
    return entry;
}

void ContextMenuBuilder::addSeparator()
{
    m_menu.addSeparator();
}

bool ContextMenuBuilder::addOpenAs(const QString &title, ApplicationRegistry *registry,
                                   const QString &path)
{
    // No application can be handed a name that is not valid UTF-8.
    if (!registry || NativeName::isUndecodable(path))
        return false;
    const QList<DesktopApplication> applications = openAsList(*registry, path);
    if (applications.isEmpty())
        return false;
    QMenu *submenu = m_menu.addMenu(shownAsWritten(title));
    submenu->menuAction()->setObjectName(QStringLiteral("content.menu.openAs"));
    for (const DesktopApplication &application : applications) {
        // The registry pointer, path and application are copied into the entry, so it still runs
        // after this call returns; the registry must outlive the menu.
        addUnder(*submenu, application.id, application.name, [registry, path, application] {
            try {
                registry->open(path, application);
            } catch (const ProcessLaunchError &error) {
                // A chosen application reports nothing of how its start
                // went, unlike Return; a failure goes to the log only.
                ML_LOG(LogCategory::ui,
                       QStringLiteral("Open as failed: ") + QString::fromUtf8(error.what()),
                       LogLevel::warn);
            }
        });
    }
    return true;
}

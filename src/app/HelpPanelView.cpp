/*
 * Shows a fixed-width panel listing every key of the command catalog, grouped by category, under a
 * translated title, inside a scroll area that never scrolls sideways. The constructor builds the
 * title, the divider and the scroll area once. rebuild then puts a freshly built content widget
 * into the scroll area. rebuild runs again when the language bundle changes and when setBindings
 * is given different bindings. Each build also refills m_rows with the key text and label key of
 * each row shown.
 */
#include "app/HelpPanelView.h"

#include "model/keys/CommandCatalog.h"
#include "model/keys/ShortcutText.h"
#include "services/language/LanguageEnvironment.h"
#include "views/common/Inset.h"
#include "views/common/Style.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The narrowest key column allowed: if every key measures under 56 pixels, the column is still 56.
constexpr int kMinimumKeyColumn = 56;
// The horizontal gap between the key column and the label column of each grid.
constexpr int kKeyGap = 12;

}  // namespace

HelpPanelView::HelpPanelView(LanguageEnvironment &language, KeyBindingMap bindings, QWidget *parent)
    : QWidget(parent)
    , m_language(language)
    , m_bindings(std::move(bindings))
{
    setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setFont(Style::headline());
    addInset(*layout, m_title, QMargins(16, 12, 16, 12));
    layout->addWidget(Style::divider(Qt::Horizontal, this));
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_scroll, 1);
    // The titles and labels are read from the language bundle, so a new bundle needs a complete
    // rebuild.
    connect(&m_language, &LanguageEnvironment::bundleChanged, this, &HelpPanelView::rebuild);
    rebuild();
}

void HelpPanelView::setBindings(const KeyBindingMap &bindings)
{
    // Equal bindings return early, because a rebuild would replace every label in the panel.
    if (bindings == m_bindings)
        return;
    m_bindings = bindings;
    rebuild();
}

// An entry with a command shows the key bound to it in `bindings`, and any other entry shows its
// fixed hint through shortcutText. An empty result becomes an em dash, so an unbound command still
// fills its key column.
QString HelpPanelView::keyText(const QString &keyHint, const std::optional<KeyCommand> &command,
                               const KeyBindingMap &bindings)
{
    const QString text
        = command ? CommandCatalog::keyHint(*command, bindings) : shortcutText(keyHint);
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

void HelpPanelView::rebuild()
{
    m_title->setText(m_language.text(QStringLiteral("help.title")));
    // m_rows is emptied first, so it holds only the rows of this build, in the order they are
    // shown.
    m_rows.clear();

    auto *content = new QWidget;
    auto *blocks = new QVBoxLayout(content);
    blocks->setContentsMargins(16, 16, 16, 16);
    blocks->setSpacing(16);
    QFont sectionFont = Style::callout();
    sectionFont.setWeight(QFont::DemiBold);
    const QFont keyFont = Style::monospaced(Style::body());
    // One key column for every block, as wide as the widest key ("Ctrl+1–9"),
    // so that no key runs into its title and the titles line up.
    const QFontMetrics keyMetrics(keyFont);
    // For example, keys measuring 40, 72 and 90 pixels give a 90-pixel column. It is measured over
    // all categories before any grid is built, so every grid gets the same width.
    int keyColumn = kMinimumKeyColumn;
    for (const CommandCatalog::Category &category : CommandCatalog::categories()) {
        for (const CommandCatalog::Entry &entry : category.entries) {
            keyColumn = std::max(
                keyColumn,
                keyMetrics.horizontalAdvance(keyText(entry.keyHint, entry.command, m_bindings)));
        }
    }
    for (const CommandCatalog::Category &category : CommandCatalog::categories()) {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(kKeyGap);
        grid->setVerticalSpacing(4);
        grid->setColumnMinimumWidth(0, keyColumn);
        grid->setColumnStretch(1, 1);
        auto *title = new QLabel(m_language.text(category.titleKey), content);
        title->setFont(sectionFont);
        Style::setTextColor(*title, Style::secondary(title->palette()));
        // The category title spans both columns in row 0, and the entries start at row 1.
        grid->addWidget(title, 0, 0, 1, 2);
        int row = 1;
        for (const CommandCatalog::Entry &entry : category.entries) {
            const QString key = keyText(entry.keyHint, entry.command, m_bindings);
            auto *keyLabel = new QLabel(key, content);
            keyLabel->setFont(keyFont);
            auto *label = new QLabel(m_language.text(entry.labelKey), content);
            label->setWordWrap(true);
            grid->addWidget(keyLabel, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
            grid->addWidget(label, row, 1, Qt::AlignVCenter);
            // Records the text actually shown, the em dash included, together with the entry's
            // label key.
            m_rows.append({key, entry.labelKey});
            ++row;
        }
        blocks->addLayout(grid);
    }
    blocks->addStretch(1);
    m_scroll->setWidget(content);  // deletes the previous content
    // Points at the widget just set, whose labels now belong to the scroll area.
    m_content = content;
}

/*
 * Lays out one key-and-label pair per hint in a row that ignores focus and the mouse. setHints
 * replaces the list and rebuilds the pairs only when the list differs. relabel then fills in the
 * texts and colours, and it runs again when the language bundle or the palette changes. m_labels
 * is kept parallel to m_hints by index, and the label lookups rely on that.
 */
#include "views/common/KeyHintBarView.h"

#include "services/language/LanguageEnvironment.h"
#include "views/common/Metrics.h"
#include "views/common/Style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kHintSpacing = 12;
constexpr int kKeyToLabel = 4;

}  // namespace

KeyHintBarView::KeyHintBarView(LanguageEnvironment &language, QWidget *parent)
    : QWidget(parent)
    , m_language(language)
    , m_row(new QHBoxLayout(this))
{
    setFocusPolicy(Qt::NoFocus);
    // Mouse events go to whatever lies beneath the bar.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->setContentsMargins(Metrics::hintBarInsets);
    m_row->setSpacing(kHintSpacing);
    // The stretch stays last because rebuild inserts each pair before it, which keeps the hints
    // packed at the leading edge in their order.
    m_row->addStretch();
    connect(&m_language, &LanguageEnvironment::bundleChanged, this, &KeyHintBarView::relabel);
}

void KeyHintBarView::setHints(const QList<Hint> &hints)
{
    // An equal list keeps the existing labels, so owners may hand in the same hints on every
    // update.
    if (hints == m_hints)
        return;
    m_hints = hints;
    rebuild();
}

QLabel *KeyHintBarView::keyLabel(const QString &key) const
{
    for (qsizetype i = 0; i < m_hints.size(); ++i) {
        if (m_hints.at(i).key == key)
            return m_labels.at(i).first;
    }
    return nullptr;
}

QLabel *KeyHintBarView::textLabel(const QString &key) const
{
    for (qsizetype i = 0; i < m_hints.size(); ++i) {
        if (m_hints.at(i).key == key)
            return m_labels.at(i).second;
    }
    return nullptr;
}

void KeyHintBarView::rebuild()
{
    for (const auto &[key, text] : std::as_const(m_labels)) {
        // Deleting the pair's container takes both of its labels with it and removes it from the
        // row.
        delete key->parentWidget();
    }
    m_labels.clear();
    const QFont caption = Style::caption();
    for (const Hint &hint : std::as_const(m_hints)) {
        auto *pair = new QWidget(this);
        auto *layout = new QHBoxLayout(pair);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(kKeyToLabel);
        auto *key = new QLabel(hint.key, pair);
        key->setTextFormat(Qt::PlainText);
        key->setFont(Style::monospaced(caption));
        auto *text = new QLabel(pair);
        text->setTextFormat(Qt::PlainText);
        text->setFont(caption);
        layout->addWidget(key);
        layout->addWidget(text);
        // count() - 1 is the stretch's place. For example, with two pairs already in, the row
        // holds three items and the third pair goes in at 2.
        m_row->insertWidget(m_row->count() - 1, pair);
        m_labels.append(std::pair {key, text});
    }
    // The new text labels start empty, and relabel fills them.
    relabel();
}

void KeyHintBarView::relabel()
{
    for (qsizetype i = 0; i < m_hints.size(); ++i) {
        const Hint &hint = m_hints.at(i);
        const auto &[key, text] = m_labels.at(i);
        text->setText(m_language.text(hint.labelKey));
        const QColor color
            = hint.isEnabled ? Style::secondary(palette()) : Style::tertiary(palette());
        Style::setTextColor(*key, color);
        Style::setTextColor(*text, color);
    }
}

void KeyHintBarView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        relabel();
}

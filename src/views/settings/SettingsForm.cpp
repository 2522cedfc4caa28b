/*
 * Builds the shared layout pieces of settings tabs: sections as group boxes, a divider with a
 * bottom button bar, symbol icons tinted to the button text colour, secondary labels and a tab
 * size floor. addSection gives each section a QVBoxLayout, which addLayout and addButtonRow depend
 * on.
 */
#include "views/settings/SettingsForm.h"

#include "views/common/Style.h"
#include "views/common/SymbolIcons.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace SettingsForm {

QGroupBox *addSection(QBoxLayout &form, const QString &header)
{
    auto *box = new QGroupBox(header);
    // addLayout casts the section's layout to QVBoxLayout, so it needs a section made here.
    new QVBoxLayout(box);
    form.addWidget(box);
    return box;
}

void setSymbol(QAbstractButton &button, const QString &symbol)
{
    button.setIcon(SymbolIcons::icon(symbol, button.palette().color(QPalette::ButtonText)));
}

void addBottomBar(QBoxLayout &layout, QPushButton *button, const QString &symbol)
{
    layout.addWidget(Style::divider(Qt::Horizontal));
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 8, 8);
    bar->addWidget(button);
    bar->addStretch(1);
    layout.addLayout(bar);
    setSymbol(*button, symbol);
}

void addLayout(QGroupBox &section, QLayout *layout)
{
    // A nested layout must be added as a layout, so that its widgets are
    // adopted by the section.
    static_cast<QVBoxLayout *>(section.layout())->addLayout(layout);
}

void addButtonRow(QGroupBox &section, QPushButton *button)
{
    auto *row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch(1);
    addLayout(section, row);
}

QLabel *secondaryLabel(bool caption)
{
    auto *label = new QLabel;
    label->setWordWrap(true);
    Style::setTextColor(*label, Style::secondary(label->palette()));
    if (caption)
        label->setFont(Style::caption());
    return label;
}

QSize fixedTabSize(const QWidget &tab, QSize designed)
{
    // expandedTo keeps the larger of each dimension; e.g. designed 460×360 with a minimum hint of
    // 500×300 gives 500×360.
    return designed.expandedTo(tab.minimumSizeHint());
}

}  // namespace SettingsForm

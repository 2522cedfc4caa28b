/*
 * Lays out the column every keyboard-driven sheet shares and the frameless text field that sits in
 * it. Each widget is parented to the view, so the returned PopoverLayout holds only pointers that
 * it does not own.
 */
#include "views/popovers/PopoverLayout.h"

#include "views/common/KeyHintBarView.h"
#include "views/common/PopoverTitleBarView.h"
#include "views/common/Style.h"

#include <QLineEdit>
#include <QVBoxLayout>

PopoverLayout PopoverLayout::build(QWidget *view, LanguageEnvironment &language,
                                   const QString &symbol)
{
    PopoverLayout parts;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    parts.titleBar = new PopoverTitleBarView(symbol, QString(), view);
    column->addWidget(parts.titleBar);
    column->addWidget(Style::divider(Qt::Horizontal, view));
    // The content layout is created without a parent; addLayout adopts it, and stretch 1 gives it
    // all spare height, so the title and hint rows keep their own heights.
    parts.content = new QVBoxLayout;
    parts.content->setSpacing(0);
    column->addLayout(parts.content, 1);
    column->addWidget(Style::divider(Qt::Horizontal, view));
    parts.hintBar = new KeyHintBarView(language, view);
    column->addWidget(parts.hintBar);
    return parts;
}

QLineEdit *addPlainField(QBoxLayout *layout, QWidget *parent, const QMargins &insets)
{
    auto *field = new QLineEdit(parent);
    field->setFrame(false);
    QPalette colors = field->palette();
    // A transparent base lets the sheet's own background show through the field.
    colors.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(colors);
    auto *row = new QVBoxLayout;
    row->setContentsMargins(insets);
    row->addWidget(field);
    layout->addLayout(row);
    return field;
}

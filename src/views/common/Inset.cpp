#include "views/common/Inset.h"

#include <QBoxLayout>
#include <QMargins>

void addInset(QBoxLayout &layout, QWidget *widget, const QMargins &insets)
{
    auto *box = new QVBoxLayout;
    box->setContentsMargins(insets);
    box->setSpacing(0);
    box->addWidget(widget);
    layout.addLayout(box);
}

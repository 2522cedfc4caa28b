#include "views/common/Inset.h"

#include <QBoxLayout>
#include <QMargins>

namespace {

// A box layout keeps its margins when everything in it is hidden: the
// layout around it would leave a blank band where the hidden widget was.
class InsetBox final : public QVBoxLayout {
public:
    QSize sizeHint() const override { return isEmpty() ? QSize(0, 0) : QVBoxLayout::sizeHint(); }
    QSize minimumSize() const override
    {
        return isEmpty() ? QSize(0, 0) : QVBoxLayout::minimumSize();
    }
    int heightForWidth(int width) const override
    {
        return isEmpty() ? 0 : QVBoxLayout::heightForWidth(width);
    }
    int minimumHeightForWidth(int width) const override
    {
        return isEmpty() ? 0 : QVBoxLayout::minimumHeightForWidth(width);
    }
};

}  // namespace

void addInset(QBoxLayout &layout, QWidget *widget, const QMargins &insets)
{
    auto *box = new InsetBox;
    box->setContentsMargins(insets);
    box->setSpacing(0);
    box->addWidget(widget);
    layout.addLayout(box);
}

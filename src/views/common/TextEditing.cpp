#include "views/common/TextEditing.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// An item view's editor sits on the view's viewport and holds the focus while
// the view is in its editing state.
bool isItemViewEditor(const QWidget *focus)
{
    for (const QWidget *w = focus->parentWidget(); w; w = w->parentWidget()) {
        if (const auto *view = qobject_cast<const QAbstractItemView *>(w->parentWidget()))
            return view->viewport() == w;
    }
    return false;
}

}  // namespace

bool isEditingText(const QWidget *focus)
{
    if (!focus)
        return false;
    if (qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QTextEdit *>(focus)
        || qobject_cast<const QPlainTextEdit *>(focus)
        || qobject_cast<const QAbstractSpinBox *>(focus))
        return true;
    if (const auto *combo = qobject_cast<const QComboBox *>(focus))
        return combo->isEditable();
    return isItemViewEditor(focus);
}

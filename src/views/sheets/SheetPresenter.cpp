#include "views/sheets/SheetPresenter.h"

#include <QVBoxLayout>

SheetPresenter::SheetPresenter(QWidget *window, MakeView makeView, std::function<void()> clearFlag,
                               QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_makeView(std::move(makeView))
    , m_clearFlag(std::move(clearFlag))
{ }

SheetPresenter::~SheetPresenter()
{
    if (m_sheet) {
        // The flag's owner may be going too: nothing is cleared on the way out.
        m_sheet->disconnect(this);
        delete m_sheet;
    }
}

void SheetPresenter::setPresented(bool presented)
{
    if (!presented) {
        if (m_sheet)
            m_sheet->close();
        return;
    }
    if (m_sheet)
        return;
    auto *sheet = new QDialog(m_window);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QWidget *view = m_makeView(sheet);
    layout->addWidget(view);
    sheet->setWindowTitle(view->windowTitle());
    connect(view, &QWidget::windowTitleChanged, sheet, &QWidget::setWindowTitle);
    // Escape on an empty view, the close button and the view's own closing
    // all end here. The sheet goes on the next turn; another may open before.
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (m_sheet == sheet)
            m_sheet = nullptr;
        m_clearFlag();
    });
    m_sheet = sheet;
    sheet->open();
}

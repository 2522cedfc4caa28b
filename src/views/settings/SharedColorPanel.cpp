#include "views/settings/SharedColorPanel.h"

#include <QColorDialog>

SharedColorPanel::SharedColorPanel(QObject *parent)
    : QObject(parent)
{ }

SharedColorPanel::~SharedColorPanel()
{
    delete m_dialog;  // a top-level window with no parent to delete it
}

void SharedColorPanel::open(const QColor &color, QObject *owner,
                            std::function<void(const QColor &)> onPick)
{
    if (!m_dialog) {
        m_dialog = new QColorDialog;
        // The desktop's own dialog reports no colour until it is closed; the
        // panel hands colours over while the user picks them.
        m_dialog->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        m_dialog->setWindowTitle(m_title);
        connect(m_dialog, &QColorDialog::currentColorChanged, this, &SharedColorPanel::picked);
    }
    m_owner = owner;
    m_onPick = std::move(onPick);
    showColor(color);
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void SharedColorPanel::showColor(const QColor &color)
{
    if (!m_dialog || !color.isValid())
        return;
    m_showing = true;
    m_dialog->setCurrentColor(color);
    m_showing = false;
}

void SharedColorPanel::setTitle(const QString &title)
{
    m_title = title;
    if (m_dialog)
        m_dialog->setWindowTitle(title);
}

void SharedColorPanel::close()
{
    if (m_dialog)
        m_dialog->hide();
}

void SharedColorPanel::picked(const QColor &color)
{
    if (m_showing || !m_owner || !m_onPick)
        return;
    m_onPick(color);
}

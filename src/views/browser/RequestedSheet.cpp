#include "views/browser/RequestedSheet.h"

#include "views/sheets/SheetDialog.h"

RequestedSheet::RequestedSheet(Make make, std::function<void()> clear, std::function<void()> closed,
                               QObject *parent)
    : QObject(parent)
    , m_make(std::move(make))
    , m_clear(std::move(clear))
    , m_closed(std::move(closed))
{ }

SheetDialog *RequestedSheet::sheet() const
{
    return m_sheet;
}

void RequestedSheet::follow(const std::optional<QString> &identity)
{
    if (identity == m_identity && (m_sheet || !identity))
        return;
    // Forgotten before it closes, so its closing does not clear the new value.
    if (const QPointer<SheetDialog> old = std::exchange(m_sheet, nullptr))
        old->close();
    m_identity = identity;
    if (!identity)
        return;
    SheetDialog *sheet = m_make();
    m_sheet = sheet;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (m_sheet != sheet)
            return;
        m_sheet = nullptr;
        m_identity.reset();
        m_clear();
    });
    // Once the sheet is gone for good, so that nothing of it takes the
    // activation back afterwards.
    connect(sheet, &QObject::destroyed, this, [this] { m_closed(); });
    sheet->present();
}

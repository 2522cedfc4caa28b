#include "services/desktop/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

class DefaultClipboard final : public Clipboard {
public:
    void copy(const QString &text) override
    {
        // Only plain text: a fresh QMimeData drops every other format.
        auto *data = new QMimeData;
        data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

}  // namespace

std::unique_ptr<Clipboard> makeDefaultClipboard()
{
    return std::make_unique<DefaultClipboard>();
}

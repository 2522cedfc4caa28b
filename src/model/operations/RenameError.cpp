#include "model/operations/RenameError.h"

RenameError::RenameError(Case kind, QString reason)
    : m_case(kind)
    , m_reason(std::move(reason))
    , m_what(userMessage().toUtf8())
{ }

RenameError RenameError::other(QString reason)
{
    return RenameError(Case::other, std::move(reason));
}

RenameError RenameError::collision()
{
    return RenameError(Case::collision, {});
}

RenameError RenameError::permissionDenied()
{
    return RenameError(Case::permissionDenied, {});
}

QString RenameError::userMessage() const
{
    switch (m_case) {
    case Case::other:
        if (m_reason.isEmpty())
            return QStringLiteral("名前を変更できませんでした。");
        return QStringLiteral("名前を変更できませんでした: ") + m_reason;
    case Case::collision:
        return QStringLiteral("同じ名前の項目が既に存在します。別の名前を入力してください。");
    case Case::permissionDenied:
        return QStringLiteral(
            "権限がないため名前を変更できませんでした。アクセス権を確認してください。");
    }
    return {};
}

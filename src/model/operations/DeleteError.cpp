#include "model/operations/DeleteError.h"

#include "model/files/Paths.h"

namespace {

const ItemOperationError::Texts &deleteTexts()
{
    static const ItemOperationError::Texts texts {
        u"」を削除できませんでした。アクセス権を確認してください。すべての項目は元の場所に戻しまし"
        u"た。",
        u"」を削除できませんでした: ",
        u"」を削除できませんでした。すべての項目は元の場所に戻しました。",
        u"。すべての項目は元の場所に戻しました。",
        u"削除に失敗し、復元にも失敗しました。ゴミ箱を確認してください。",
        u"削除に失敗し、次の項目を元の場所に戻せませんでした: ",
        u"。ゴミ箱を確認してください。",
    };
    return texts;
}

}  // namespace

DeleteError::DeleteError(Case kind, QString path, QString reason, QStringList stranded)
    : ItemOperationErrorOf(kind, std::move(path), std::move(reason), std::move(stranded),
                           deleteTexts())
{
    finish();
}

QString DeleteError::displayName() const
{
    return lastPathComponent(item());
}

#include "model/operations/BatchRenameError.h"

namespace {

const ItemOperationError::Texts &texts()
{
    static const ItemOperationError::Texts texts {
        u"」をリネームできませんでした。アクセス権を確認してください。すべての項目は元の名前に戻し"
        u"ました。",
        u"」をリネームできませんでした: ",
        u"」をリネームできませんでした。すべての項目は元の名前に戻しました。",
        u"。すべての項目は元の名前に戻しました。",
        u"リネームに失敗し、復元にも失敗しました。フォルダ内のファイル名を確認してください。",
        u"リネームに失敗し、次の項目を元の名前に戻せませんでした: ",
        u"。フォルダ内のファイル名を確認してください。",
    };
    return texts;
}

}  // namespace

BatchRenameError::BatchRenameError(Case kind, QString item, QString reason, QStringList stranded)
    : ItemOperationErrorOf(kind, std::move(item), std::move(reason), std::move(stranded), texts())
{
    finish();
}

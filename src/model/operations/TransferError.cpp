#include "model/operations/TransferError.h"

namespace {

const ItemOperationError::Texts &texts()
{
    static const ItemOperationError::Texts texts {
        u"」を移動またはコピーできませんでした。アクセス権を確認してください。すべての項目は元の場"
        u"所に戻しました。",
        u"」を移動またはコピーできませんでした: ",
        u"」を移動またはコピーできませんでした。すべての項目は元の場所に戻しました。",
        u"。すべての項目は元の場所に戻しました。",
        u"移動またはコピーに失敗し、復元にも失敗しました。移動元・移動先のフォルダとゴミ箱を確認し"
        u"てください。",
        u"移動またはコピーに失敗し、次の項目を元の場所に戻せませんでした: ",
        u"。移動元・移動先のフォルダとゴミ箱を確認してください。",
    };
    return texts;
}

}  // namespace

TransferError::TransferError(Case kind, QString item, QString reason, QStringList stranded)
    : ItemOperationErrorOf(kind, std::move(item), std::move(reason), std::move(stranded), texts())
{
    finish();
}

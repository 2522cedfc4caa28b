#include "views/browser/OperationErrorText.h"

#include "model/operations/ItemOperationError.h"
#include "platform/files/SysError.h"

QString operationErrorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ItemOperationError &itemError) {
        return itemError.userMessage();
    } catch (const SysError &sysError) {
        return sysError.localizedDescription();
    } catch (const std::exception &other) {
        return QString::fromLocal8Bit(other.what());
    } catch (...) {
        return QStringLiteral("?");
    }
}

std::optional<QString> operationAnswer(std::exception_ptr error)
{
    if (!error)
        return std::nullopt;
    return operationErrorText(error);
}

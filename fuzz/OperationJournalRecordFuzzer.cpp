#include "model/operations/OperationJournalRecord.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <optional>

// The record of an operation as the start-up sweep reads it from what a
// killed process left: its first line, then the notes appended while it ran
// (the second phase, an item about to go to the Trash, where it went). Any
// bytes decode to a record or to none, never crash or hang; the names a
// damaged record still shows are read from the same bytes. A record decoded
// must survive being written and read again (after one pass, as the other
// decoders: reading normalises what the writer never writes, such as a zone
// other than UTC).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    hiddenNamesInRecordText(bytes);
    const std::optional<OperationJournalRecord> first = decodeJournalRecord(bytes);
    if (!first)
        return 0;
    const std::optional<OperationJournalRecord> second
        = decodeJournalRecord(encodeJournalRecord(*first));
    if (!second)
        std::abort();
    const std::optional<OperationJournalRecord> third
        = decodeJournalRecord(encodeJournalRecord(*second));
    if (!(second == third))
        std::abort();
    return 0;
}

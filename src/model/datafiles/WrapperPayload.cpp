/*
 * Parses the whole file only to check for a non-null payload.
 */
#include "model/datafiles/WrapperPayload.h"

#include "model/datafiles/JsonReader.h"

bool hasWrapperPayload(const QByteArray &json, QLatin1String key)
{
    return parseJsonObject(json).value(key).has_value();
}

#pragma once

#include "model/operations/MessageError.h"

// Why a data file could not be read or written: the first problem found,
// with where it is ("settings.tagPalette[2].colorHex: missing").
class JsonError : public MessageError {
public:
    using MessageError::MessageError;
};

#pragma once

#include "model/operations/MessageError.h"

// A data file could not be written (or one step of reading, moving or copying
// it failed): the operation, the path and the system's reason.
class PersistenceError : public MessageError {
public:
    using MessageError::MessageError;
};

#include "platform/desktop/SystemLog.h"

#include <gtest/gtest.h>

namespace {

// syslog(3) reads its message as a format: a "%n" handed over as the format
// would write through a garbage pointer. The line must go out as an argument.
TEST(SystemLog, WritesConversionCharactersAsText)
{
    const auto log = makeSystemLog();
    log->write({"com.quivane.Marrowlight.test", "Test", SystemLogType::info, "%n%n%s%s%s"});
    log->write({"Marrowlight.test", "index", SystemLogType::error, "%n%s 100%"});
    SUCCEED();
}

}  // namespace

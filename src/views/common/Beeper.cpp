/*
 * The desktop's beep behind the Beeper interface, made by makeSystemBeeper.
 */
#include "views/common/Beeper.h"

#include <QApplication>

namespace {

class SystemBeeper final : public Beeper {
public:
    void beep() override { QApplication::beep(); }
};

}  // namespace

std::unique_ptr<Beeper> makeSystemBeeper()
{
    return std::make_unique<SystemBeeper>();
}

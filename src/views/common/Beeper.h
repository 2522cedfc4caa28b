#pragma once

#include <memory>

// The system beep: the answer to a key that cannot do what it asks (a
// folder chosen from a list has gone). Tests hand in a counter.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

// The desktop's beep (QApplication::beep).
std::unique_ptr<Beeper> makeSystemBeeper();

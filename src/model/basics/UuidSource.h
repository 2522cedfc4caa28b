#pragma once

#include <QString>
#include <QUuid>

// Where new UUIDs come from; injected so tests can predict them.
class UuidSource {
public:
    virtual ~UuidSource() = default;
    virtual QUuid make() = 0;
};

class RandomUuidSource final : public UuidSource {
public:
    QUuid make() override { return QUuid::createUuid(); }
};

// The text form the program writes: 36 characters, upper case, no braces
// ("E621E1F8-C36C-495A-93FC-0C247A3E6E5F").
inline QString uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

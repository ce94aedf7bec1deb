#pragma once
#include <QString>
#include <stdexcept>

// Text values have fixed capacities. Copying a longer value into one is a
// fault that stops the operation doing the copy (see guarded()).
class CapacityFault : public std::runtime_error {
public:
    CapacityFault() : std::runtime_error("value longer than its capacity") { }
};

// A buffer of `capacity` characters holds at most capacity - 1 of them plus the terminator.
inline void copyBounded(QString& target, const QString& value, int capacity)
{
    if (value.size() > capacity - 1)
        throw CapacityFault();
    target = value;
}

// Reading a control into a buffer cuts the text at the buffer's size instead.
inline QString cutToCapacity(const QString& value, int capacity)
{
    return value.left(capacity - 1);
}

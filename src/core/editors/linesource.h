#pragma once
#include <QByteArray>

// The lines of a text as the block rules read them, one line at a time.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual int lineCount() const = 0;
    // The first part of the line, without its line end: only it decides what
    // the line opens or ends. Valid until the next call.
    virtual const QByteArray& lineHead(int line) const = 0;
};

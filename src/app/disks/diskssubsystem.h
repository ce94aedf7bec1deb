#pragma once
#include <app/shell/subsystem.h>

struct DiskFileContents;

// Shows the files a disk image window reads off its disk, each in the
// window of its kind: machine code in the disassembler at its load
// addresses, a tokenized BASIC program as its listing, text as text, anything
// else (or on request) in the hex editor. These windows belong to no file:
// saving one asks where.
class DisksSubsystem final : public Subsystem {
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        DocumentManager& documents;
        Host& host;
    };
    explicit DisksSubsystem(const Context& context);

    void show(const DiskFileContents& file, bool asBytes);

private:
    Context m_context;
};

#pragma once
#include <QMetaObject>
#include <app/shell/subsystem.h>

// The disassembler's Project menu commands. Import Binary to Disassembler
// and Export Disassembler to HOLMAC go to the active window, whose kind
// carries them out; they are offered only while that is a disassembler
// window. New and Open Disassembler Component are the files' commands.
class DisassemblerSubsystem final : public Subsystem {
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandRegistry& commands;
        DocumentManager& documents;
        FrameWindow& frame;
    };
    explicit DisassemblerSubsystem(const Context& context);
    ~DisassemblerSubsystem() override;
    void updateCommandState() override;

private:
    Context m_context;
    // Windows are still activated while the program is taken down.
    QMetaObject::Connection m_activation;
};

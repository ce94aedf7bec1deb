#pragma once
#include <app/printing/documentprinting.h>
#include <app/shell/subsystem.h>

struct Settings;

// The File menu's Page Setup, Print and Print Preview of the active document.
class PrintingSubsystem final : public Subsystem {
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandDispatcher& dispatcher;
        DocumentManager& documents;
        FrameWindow& frame;
        Settings& settings;
    };
    explicit PrintingSubsystem(const Context& context);

    DocumentPrinting& printing() { return m_printing; }

private:
    Context m_context;
    DocumentPrinting m_printing;
};

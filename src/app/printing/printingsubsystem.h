#pragma once
#include "printing/documentprinting.h"
#include "shell/subsystem.h"

// The File menu's Page Setup, Print and Print Preview of the active document.
class PrintingSubsystem final : public Subsystem {
public:
    explicit PrintingSubsystem(SubsystemContext& context);

    DocumentPrinting& printing() { return m_printing; }

private:
    SubsystemContext& m_context;
    DocumentPrinting m_printing;
};

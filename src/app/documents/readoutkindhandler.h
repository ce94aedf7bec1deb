#pragma once
#include <app/documents/editorkindhandler.h>

// The "readout" window: where the program's output and the outside
// programs' output are printed.
class ReadoutKindHandler final : public EditorKindHandler {
public:
    DocumentKind kind() const override { return DocumentKind::Readout; }
    void setUp(DocumentWindow& window, const KindContext& context) const override;
    void applySettings(DocumentWindow& window, const KindContext& context) const override;
    FontRole fontRole() const override { return FontRole::Readout; }
    bool perform(DocumentWindow& window, int command) const override;
};

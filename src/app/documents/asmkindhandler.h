#pragma once
#include <app/documents/editorkindhandler.h>

// "asm" windows: the source code editor with highlighting, folding and the
// error marks of a build.
class AsmKindHandler final : public EditorKindHandler {
public:
    DocumentKind kind() const override { return DocumentKind::Asm; }
    void setUp(DocumentWindow& window, const KindContext& context) const override;
    void applySettings(DocumentWindow& window, const KindContext& context) const override;
    FontRole fontRole() const override { return FontRole::Code; }
    bool perform(DocumentWindow& window, int command) const override;
};

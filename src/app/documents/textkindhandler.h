/*
 * Declares what text windows add to EditorKindHandler: their set-up, settings and commands; making
 * the control, its contents, modify flag and search are inherited unchanged.
 */
#pragma once
#include <app/documents/editorkindhandler.h>

// "text" windows: plain text without highlighting or folding.
class TextKindHandler final : public EditorKindHandler {
public:
    DocumentKind kind() const override { return DocumentKind::Text; }
    void setUp(DocumentWindow& window, const KindContext& context) const override;
    void applySettings(DocumentWindow& window, const KindContext& context) const override;
    FontRole fontRole() const override { return FontRole::Text; }
    bool perform(DocumentWindow& window, int command) const override;
};

#pragma once
#include <app/documents/documentkindhandler.h>

// A window showing an empty grid in the code editor font: what a kind whose
// own handler is not registered yet shows. It keeps no contents, answers no
// editing command and offers its cells to Find.
class GridKindHandler final : public DocumentKindHandler {
public:
    explicit GridKindHandler(DocumentKind kind) : m_kind(kind) { }

    DocumentKind kind() const override { return m_kind; }
    QWidget* makeControl(DocumentWindow& window) const override;
    void setUp(DocumentWindow& window, const KindContext& context) const override;
    void applySettings(DocumentWindow& window, const KindContext& context) const override;
    FontRole fontRole() const override { return FontRole::Code; }
    bool perform(DocumentWindow&, int) const override { return false; }
    std::unique_ptr<SearchTarget> searchTarget(DocumentWindow& window) const override;

private:
    DocumentKind m_kind;
};

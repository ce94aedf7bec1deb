#pragma once
#include <app/documents/documentkindhandler.h>

class DisassemblerView;

// The disassembler window: a grid of rows over a program image, saved in its
// own ".dsm" form, with marking, rescan, export and import commands.
class DasmKindHandler final : public DocumentKindHandler {
public:
    DocumentKind kind() const override { return DocumentKind::Dasm; }
    QWidget* makeControl(DocumentWindow& window) const override;
    void setUp(DocumentWindow& window, const KindContext& context) const override;
    void applySettings(DocumentWindow& window, const KindContext& context) const override;
    FontRole fontRole() const override { return FontRole::Code; }
    bool perform(DocumentWindow& window, int command) const override;
    std::unique_ptr<SearchTarget> searchTarget(DocumentWindow& window) const override;

    bool holdsFileContents() const override { return true; }
    bool isModified(const DocumentWindow& window) const override;
    void setModified(DocumentWindow& window, bool modified) const override;
    QByteArray bytes(const DocumentWindow& window) const override;
    void setBytes(DocumentWindow& window, const QByteArray& bytes) const override;
    // The rows as the export writes them, not the saved form.
    QByteArray printedBytes(const DocumentWindow& window) const override;

private:
    static DisassemblerView& view(const DocumentWindow& window);
};

/*
 * Declares the handler that lets a document window work on a HexEditor. It adds no data members:
 * each method that needs the editor is given the window and finds the editor through it, so one
 * const handler can serve several windows.
 */
#pragma once
#include <app/documents/documentkindhandler.h>

class HexEditor;

// "hex" windows: the bytes of a binary file in the hex editor.
class HexKindHandler final : public DocumentKindHandler {
public:
    DocumentKind kind() const override { return DocumentKind::Hex; }
    QWidget* makeControl(DocumentWindow& window) const override;
    void setUp(DocumentWindow& window, const KindContext& context) const override;
    void applySettings(DocumentWindow& window, const KindContext& context) const override;
    FontRole fontRole() const override { return FontRole::Hex; }
    bool perform(DocumentWindow& window, int command) const override;
    std::unique_ptr<SearchTarget> searchTarget(DocumentWindow& window) const override;

    bool holdsFileContents() const override { return true; }
    bool isModified(const DocumentWindow& window) const override;
    void setModified(DocumentWindow& window, bool modified) const override;
    QByteArray bytes(const DocumentWindow& window) const override;
    void setBytes(DocumentWindow& window, const QByteArray& bytes) const override;

private:
    // Makes the editor if needed; the window's control must be a HexEditor, as the result is a
    // dereferenced pointer.
    static HexEditor& hex(const DocumentWindow& window);
};

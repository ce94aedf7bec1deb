#pragma once
#include <app/documents/documentkindhandler.h>

class EditorControl;

// What the kinds whose control is an editor control share: the control, its
// contents, style bits and line highlights, and its own search.
class EditorKindHandler : public DocumentKindHandler {
public:
    QWidget* makeControl(DocumentWindow& window) const override;
    std::unique_ptr<SearchTarget> searchTarget(DocumentWindow& window) const override;

    bool holdsFileContents() const override { return true; }
    bool isModified(const DocumentWindow& window) const override;
    void setModified(DocumentWindow& window, bool modified) const override;
    QByteArray bytes(const DocumentWindow& window) const override;
    void setBytes(DocumentWindow& window, const QByteArray& bytes) const override;
    void addStyleBits(DocumentWindow& window, int bits) const override;
    void clearLineHighlights(DocumentWindow& window) const override;

protected:
    static EditorControl& editor(const DocumentWindow& window);
};

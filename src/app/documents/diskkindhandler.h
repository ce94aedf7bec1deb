#pragma once
#include <app/documents/documentkindhandler.h>

class DiskView;

// The disk image window: the directory of a .dsk, .os9, .vdk or .dmk image
// read with imgtool, and the commands that change the disk. It keeps no
// contents of its own: the image is read and written by imgtool alone.
class DiskKindHandler final : public DocumentKindHandler {
public:
    DocumentKind kind() const override { return DocumentKind::Disk; }
    QWidget* makeControl(DocumentWindow& window) const override;
    void setUp(DocumentWindow& window, const KindContext& context) const override;
    void applySettings(DocumentWindow& window, const KindContext& context) const override;
    FontRole fontRole() const override { return FontRole::Code; }
    bool perform(DocumentWindow& window, int command) const override;
    std::unique_ptr<SearchTarget> searchTarget(DocumentWindow& window) const override;

    static DiskView& view(const DocumentWindow& window);
};

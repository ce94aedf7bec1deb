#pragma once
#include <QString>

class QWidget;

// The folder browser of the settings dialogs. When the user chooses a
// folder its path replaces `folder` and the result is true; otherwise
// `folder` is left exactly as it was.
class FolderBrowser {
public:
    virtual ~FolderBrowser() = default;
    virtual bool browseForFolder(
        const QString& hint, const QString& caption, QString& folder, QWidget* owner) = 0;
};

// The platform's own folder dialog, offering file-system folders only.
class NativeFolderBrowser : public FolderBrowser {
public:
    bool browseForFolder(
        const QString& hint, const QString& caption, QString& folder, QWidget* owner) override;
};

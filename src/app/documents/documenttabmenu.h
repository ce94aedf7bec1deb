#pragma once
#include <QObject>
#include <core/documents/documentrecord.h>
#include <functional>

class DocumentManager;
class DocumentTabStrip;
class QMenu;
class QPoint;
class QWidget;

// The menu of a document's tab: Close, Close Others, Save, Copy Full Path and
// Show in File Browser, each acting on the document whose tab was clicked,
// which need not be the active one. Closing goes through the close request,
// so every question is asked as the menu's Close File asks it.
class DocumentTabMenu : public QObject {
    Q_OBJECT
public:
    DocumentTabMenu(DocumentManager& documents, DocumentTabStrip& strip, QObject* parent = nullptr);

    // What "Show in File Browser" does with the document's full path.
    void setFileBrowser(std::function<void(const QString&)> show) { m_showFile = std::move(show); }

    // A new menu for the document, owned by the caller.
    QMenu* makeMenu(DocumentId id, QWidget* parent = nullptr);

private:
    void showMenu(int tab, const QPoint& globalPosition);

    DocumentManager& m_documents;
    DocumentTabStrip& m_strip;
    std::function<void(const QString&)> m_showFile;
};

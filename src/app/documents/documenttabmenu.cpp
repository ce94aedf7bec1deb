/*
 * Builds and runs the context menu of a document tab. The strip's request brings a tab index,
 * which is turned into a document id at once; closing and saving hold that id, so they still reach
 * the same document if tabs shift meanwhile. What is enabled is settled once, as the menu is
 * built.
 */
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <app/documents/documentkindhandler.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documenttabmenu.h>
#include <app/documents/documenttabstrip.h>
#include <app/documents/documentwindow.h>

DocumentTabMenu::DocumentTabMenu(
    DocumentManager& documents, DocumentTabStrip& strip, QObject* parent)
    : QObject(parent), m_documents(documents), m_strip(strip)
{
    connect(&m_strip, &DocumentTabStrip::contextMenuRequested, this, &DocumentTabMenu::showMenu);
}

void DocumentTabMenu::showMenu(int tab, const QPoint& globalPosition)
{
    const DocumentId id = m_documents.session().tabWindow(tab);
    if (id == kNoDocument)
        return;
    // The menu goes with the strip should the strip go while it is open.
    QPointer<QMenu> menu = makeMenu(id, &m_strip);
    menu->exec(globalPosition);
    // exec() runs its own event loop, so the strip may have taken the menu with it by now; the
    // pointer is then null and deleting it does nothing.
    delete menu.data();
}

QMenu* DocumentTabMenu::makeMenu(DocumentId id, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    DocumentWindow* document = m_documents.window(id);
    const QString path = document ? document->caption() : QString();
    // A document not yet saved has a provisional name, no path.
    const bool hasPath = QDir::isAbsolutePath(path);

    // Captured by reference, this local names the manager itself, so the actions may outlive this
    // call but not the manager.
    DocumentManager& documents = m_documents;
    menu->addAction(
        QStringLiteral("Close"), this, [&documents, id] { documents.requestClose(id); });
    QAction* others = menu->addAction(
        QStringLiteral("Close Others"), this, [&documents, id] { documents.closeOthers(id); });
    others->setEnabled(documents.session().openWindows().size() > 1);
    menu->addSeparator();
    QAction* save =
        menu->addAction(QStringLiteral("Save"), this, [&documents, id] { documents.save(id); });
    save->setEnabled(document && document->handler().holdsFileContents());
    menu->addSeparator();
    QAction* copy = menu->addAction(QStringLiteral("Copy Full Path"), this,
        [path] { QGuiApplication::clipboard()->setText(QDir::toNativeSeparators(path)); });
    copy->setEnabled(hasPath);
    QAction* show = menu->addAction(QStringLiteral("Show in File Browser"), this, [this, path] {
        if (m_showFile)
            m_showFile(path);
    });
    // The file is looked up only now; one deleted while the menu is open still reaches m_showFile.
    show->setEnabled(hasPath && QFileInfo(path).isFile());
    return menu;
}

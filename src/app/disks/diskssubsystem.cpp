/*
 * Decides which window a file read off a disk image opens in, and fills that window. It hooks into
 * each Disk window as the document manager creates it, and the view's request then arrives in
 * show(). There the branches are tried in order: a machine code binary that parses goes to the
 * disassembler, BASIC and text go to a text window, and the rest falls through to hex. Each new
 * window is filled first and marked unmodified afterwards.
 */
#include <QFileInfo>
#include <app/disasm/disassemblerview.h>
#include <app/disks/diskssubsystem.h>
#include <app/disks/diskview.h>
#include <app/documents/diskkindhandler.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <core/disasm/decbfile.h>
#include <core/disasm/disassemblyfiles.h>
#include <core/disks/basicdetokenizer.h>
#include <core/host/host.h>
#include <core/text/keyvaluetokens.h>

DisksSubsystem::DisksSubsystem(const Context& context) : m_context(context)
{
    QObject::connect(&context.documents, &DocumentManager::documentCreated, &context.documents,
        [this](DocumentWindow* window) {
            if (window->kind() != DocumentKind::Disk)
                return;
            // The window is the connection's context object, so the connection ends with the
            // window.
            QObject::connect(&DiskKindHandler::view(*window), &DiskView::fileViewRequested, window,
                [this](const DiskFileContents& file, bool asBytes) { show(file, asBytes); });
        });
}

void DisksSubsystem::show(const DiskFileContents& file, bool asBytes)
{
    DocumentManager& documents = m_context.documents;
    // A caption without a folder: Save asks where, so nothing is written
    // over the disk or beside it without the user naming the file.
    const QString caption = file.name;
    const QString tabText = file.name;

    if (!asBytes && file.type == DiskFileType::MachineCode) {
        Disassembly imported;
        QString message;
        if (const auto image = parseDecbFile(file.bytes, &message)) {
            placeDecbImage(*image, imported);
            DocumentWindow* window = documents.createNewFile(
                caption + QStringLiteral(".dsm"), tabText, DocumentKind::Dasm, 0, false);
            if (!window)
                return;
            // The cast relies on a window created as DocumentKind::Dasm having a DisassemblerView
            // as its control.
            auto& view = *static_cast<DisassemblerView*>(window->control());
            view.model().setDisassembly(std::move(imported));
            view.setModified(false);
            return;
        }
        m_context.host.print(fileBytesOfText(
            QStringLiteral("\r%1 is no Disk BASIC binary (%2); shown in the hex editor.\r")
                .arg(file.name, message)));
        // Without this, a broken binary whose ASCII flag is set would pass the ascii test below
        // and open as text, not in the hex editor the message names.
        asBytes = true;
    }

    QByteArray text;
    DocumentKind kind = DocumentKind::Hex;
    // Only a tokenized program is converted. A BASIC file saved as ASCII takes the next branch
    // with its bytes unchanged.
    if (!asBytes && file.type == DiskFileType::Basic && !file.ascii) {
        const BasicListing listing = detokenizeBasic(file.bytes);
        for (const QString& fault : listing.faults)
            m_context.host.print(fileBytesOfText(QStringLiteral("\r") + file.name +
                QStringLiteral(": ") + fault + QStringLiteral("\r")));
        text = listing.text;
        kind = DocumentKind::Text;
    } else if (!asBytes && (file.ascii || file.type == DiskFileType::Text)) {
        text = file.bytes;
        kind = DocumentKind::Text;
    } else {
        text = file.bytes;
    }
    DocumentWindow* window =
        documents.createNewFile(caption, tabText, kind, EditorControl::kNoLineNumbers, false);
    if (!window)
        return;
    window->setBytes(text);
    window->setModified(false);
}

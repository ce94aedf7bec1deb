#include "disks/diskssubsystem.h"
#include "disasm/decbfile.h"
#include "disasm/disassemblerview.h"
#include "disasm/disassemblyfiles.h"
#include "disks/basicdetokenizer.h"
#include "disks/diskview.h"
#include "documents/diskkindhandler.h"
#include "documents/documentmanager.h"
#include "documents/documentwindow.h"
#include "editors/editorcontrol.h"
#include "host/host.h"
#include "text/keyvaluetokens.h"
#include <QFileInfo>

DisksSubsystem::DisksSubsystem(const Context& context) : m_context(context)
{
    QObject::connect(&context.documents, &DocumentManager::documentCreated, &context.documents,
        [this](DocumentWindow* window) {
            if (window->kind() != DocumentKind::Disk)
                return;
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
            DocumentWindow* window = documents.CreateNewFile(
                caption + QStringLiteral(".dsm"), tabText, DocumentKind::Dasm, 0, false);
            if (!window)
                return;
            auto& view = *static_cast<DisassemblerView*>(window->control());
            view.model().setDisassembly(std::move(imported));
            view.setModified(false);
            return;
        }
        m_context.host.print(fileBytesOfText(
            QStringLiteral("\r%1 is no Disk BASIC binary (%2); shown in the hex editor.\r")
                .arg(file.name, message)));
        asBytes = true;
    }

    QByteArray text;
    DocumentKind kind = DocumentKind::Hex;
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
        documents.CreateNewFile(caption, tabText, kind, EditorControl::kNoLineNumbers, false);
    if (!window)
        return;
    window->setBytes(text);
    window->setModified(false);
}

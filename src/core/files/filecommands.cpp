#include "files/filecommands.h"
#include "shell/commandids.h"

namespace {
constexpr NewDocumentCommand kNewDocumentCommands[] = {
    {.command = Cmd::NewSourceFile,
        .caption = "untitled.asm",
        .kind = DocumentKind::Asm,
        .readsLeftPanel = true},
    {.command = Cmd::NewBinaryFile, .caption = "untitled.bin", .kind = DocumentKind::Hex},
    {.command = Cmd::NewTextFile, .caption = "untitled.txt", .kind = DocumentKind::Text},
    {.command = Cmd::NewSourceComponent,
        .caption = "untitled.asm",
        .kind = DocumentKind::Asm,
        .isComponent = true,
        .readsLeftPanel = true,
        .movesIntoProject = true},
    {.command = Cmd::NewBinaryComponent,
        .caption = "untitled.bin",
        .kind = DocumentKind::Hex,
        .isComponent = true,
        .movesIntoProject = true},
    {.command = Cmd::NewTextComponent,
        .caption = "untitled.txt",
        .kind = DocumentKind::Text,
        .isComponent = true,
        .movesIntoProject = true},
    {.command = Cmd::NewDisassemblerComponent,
        .caption = "untitled.dsm",
        .kind = DocumentKind::Dasm,
        .isComponent = true,
        .movesIntoProject = true},
};

constexpr OpenFileCommand kOpenFileCommands[] = {
    {.command = Cmd::OpenSourceFile,
        .dialog = OpenDialog::Source,
        .title = "Open Source Code File"},
    {.command = Cmd::OpenBinaryFile, .dialog = OpenDialog::Binary, .title = "Open Binary File"},
    {.command = Cmd::OpenTextFile, .dialog = OpenDialog::Text, .title = "Open Text File"},
    {.command = Cmd::OpenSourceComponent,
        .dialog = OpenDialog::Source,
        .title = "Open Source Code Component",
        .isComponent = true},
    {.command = Cmd::OpenBinaryComponent,
        .dialog = OpenDialog::Binary,
        .title = "Open Binary Component",
        .isComponent = true},
    {.command = Cmd::OpenTextComponent,
        .dialog = OpenDialog::Text,
        .title = "Open Text Component",
        .isComponent = true},
    {.command = Cmd::OpenDisassemblerComponent,
        .dialog = OpenDialog::Disassembly,
        .title = "Open Disassembler Component",
        .isComponent = true},
    {.command = Cmd::OpenDiskImage, .dialog = OpenDialog::DiskImage, .title = "Open Disk Image"},
};
} // namespace

const NewDocumentCommand* newDocumentCommand(int command)
{
    for (const NewDocumentCommand& row : kNewDocumentCommands)
        if (row.command == command)
            return &row;
    return nullptr;
}

const OpenFileCommand* openFileCommand(int command)
{
    for (const OpenFileCommand& row : kOpenFileCommands)
        if (row.command == command)
            return &row;
    return nullptr;
}

QList<int> newDocumentCommands()
{
    QList<int> commands;
    for (const NewDocumentCommand& row : kNewDocumentCommands)
        commands << row.command;
    return commands;
}

QList<int> openFileCommands()
{
    QList<int> commands;
    for (const OpenFileCommand& row : kOpenFileCommands)
        commands << row.command;
    return commands;
}

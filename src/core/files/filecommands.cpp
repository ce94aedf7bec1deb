#include "files/filecommands.h"
#include "shell/commandids.h"

namespace {
constexpr NewDocumentCommand kNewDocumentCommands[] = {
    {Cmd::NewSourceFile, "untitled.asm", DocumentKind::Asm, false, true, false},
    {Cmd::NewBinaryFile, "untitled.bin", DocumentKind::Hex, false, false, false},
    {Cmd::NewTextFile, "untitled.txt", DocumentKind::Text, false, false, false},
    {Cmd::NewSourceComponent, "untitled.asm", DocumentKind::Asm, true, true, true},
    {Cmd::NewBinaryComponent, "untitled.bin", DocumentKind::Hex, true, false, true},
    {Cmd::NewTextComponent, "untitled.txt", DocumentKind::Text, true, false, true},
    // Its label says component, yet it is made as none and not moved.
    {Cmd::NewDisassemblerComponent, "untitled.dsm", DocumentKind::Dasm, false, false, false},
};

constexpr OpenFileCommand kOpenFileCommands[] = {
    {Cmd::OpenSourceFile, OpenDialog::Source, false, "Open Source Code File"},
    {Cmd::OpenBinaryFile, OpenDialog::Binary, false, "Open Binary File"},
    {Cmd::OpenTextFile, OpenDialog::Text, false, "Open Text File"},
    {Cmd::OpenSourceComponent, OpenDialog::Source, true, "Open Source Code Component"},
    {Cmd::OpenBinaryComponent, OpenDialog::Binary, true, "Open Binary Component"},
    {Cmd::OpenTextComponent, OpenDialog::Text, true, "Open Text Component"},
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

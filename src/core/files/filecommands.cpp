#include <core/files/filecommands.h>

namespace {

QList<NewDocumentCommand> makeNewDocumentCommands()
{
    QList<NewDocumentCommand> commands;
    for (const bool component : {false, true}) {
        for (const DocumentKindRow& row : documentKinds()) {
            const Cmd::Id command = component ? row.newComponent : row.newFile;
            if (command == Cmd::None)
                continue;
            commands.append({.command = command,
                .caption = QStringLiteral("untitled") + QLatin1String(row.saveExtension),
                .kind = row.kind,
                .isComponent = component,
                .readsLeftPanel = row.takesAssembler,
                .movesIntoProject = component});
        }
    }
    return commands;
}

QList<OpenFileCommand> makeOpenFileCommands()
{
    QList<OpenFileCommand> commands;
    for (const bool component : {false, true}) {
        for (const DocumentKindRow& row : documentKinds()) {
            const Cmd::Id command = component ? row.openComponent : row.openFile;
            if (command == Cmd::None)
                continue;
            commands.append({.command = command,
                .kind = row.kind,
                .title = QLatin1String(component ? row.openComponentTitle : row.openFileTitle),
                .isComponent = component});
        }
    }
    return commands;
}

const QList<NewDocumentCommand>& newCommandRows()
{
    static const QList<NewDocumentCommand> rows = makeNewDocumentCommands();
    return rows;
}

const QList<OpenFileCommand>& openCommandRows()
{
    static const QList<OpenFileCommand> rows = makeOpenFileCommands();
    return rows;
}

} // namespace

const NewDocumentCommand* newDocumentCommand(int command)
{
    for (const NewDocumentCommand& row : newCommandRows())
        if (row.command == command)
            return &row;
    return nullptr;
}

const OpenFileCommand* openFileCommand(int command)
{
    for (const OpenFileCommand& row : openCommandRows())
        if (row.command == command)
            return &row;
    return nullptr;
}

QList<int> newDocumentCommands()
{
    QList<int> commands;
    for (const NewDocumentCommand& row : newCommandRows())
        commands << row.command;
    return commands;
}

QList<int> openFileCommands()
{
    QList<int> commands;
    for (const OpenFileCommand& row : openCommandRows())
        commands << row.command;
    return commands;
}

QList<int> componentCommands()
{
    QList<int> commands;
    for (const NewDocumentCommand& row : newCommandRows())
        if (row.isComponent)
            commands << row.command;
    for (const OpenFileCommand& row : openCommandRows())
        if (row.isComponent)
            commands << row.command;
    return commands;
}

#pragma once
#include <QDir>
#include <QString>

// Where the build puts what it makes of a component. Build All writes the
// file there, and Run in Emulator, the simulator and the headless run read it
// back: each must reach the very file the build wrote, so all of them work
// the name and the path out here.

// The folder of the project that holds every component's output.
inline constexpr char kComponentOutputFolder[] = "Files";

// Whether the build copies a component of `outputObject` into the output
// folder (a copy, a BASIC listing to tokenize) rather than assembling it.
bool isCopiedOutput(const QString& outputObject);

// The output file name the build gives a component, as the project stores
// it below the output folder ("bin\game.bin" keeps its separators). The name
// the component's record gives, blanks and tabs around it dropped; when the
// record gives none, the source's own name for a copied or tokenized
// component and the default name of its output object for an assembled one.
// Empty when the build makes no file of it: no output object, a name of
// blanks only, or a source name without the period a default name needs.
QString componentOutputName(
    const QString& storedName, const QString& sourceFileName, const QString& outputObject);

// The output file `outputName` as a path relative to the project folder
// ("Files/bin/game.bin"), every folder separator written as `separator`.
QString componentOutputPath(const QString& outputName, QChar separator = QDir::separator());

#pragma once
#include <core/build/buildresults.h>

#include <QByteArray>
#include <QHash>
#include <QString>

// The symbol listing a component's build leaves: the bundled assembler writes
// it beside the output, under the output's name with ".sym", when the
// component's symbols switch is on.
QString symbolListingPath(const QString& output);

// The values in the symbol listing of that build; none when there is no
// listing, or only one older than the build (the switch was off this time).
QHash<QByteArray, qint64> readBuildSymbols(const AssembledComponent& component);

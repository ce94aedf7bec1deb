#pragma once
#include <QByteArray>

// The text with every line end written CR LF, whether it ended lines with CR alone, LF alone or
// CR LF. The readout collects the program's own lines (CR) and the tools' (LF); its file is
// read with cat, less and editors that want one kind.
QByteArray withCrLfLineEnds(const QByteArray& text);

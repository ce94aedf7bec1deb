#pragma once
// The addresses every CoCo program meets outside itself: the ROM's entry
// vectors of Color, Extended and Disk BASIC and the hardware registers at
// $FF00-$FFFF (PIAs, disk controller, GIME, SAM, processor vectors). The
// disassembler names them in operands and writes them out as equ lines.

#include <QString>

// The name of a known address, or an empty text.
QString cocoAddressName(quint16 address);

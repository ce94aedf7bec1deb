#pragma once
#include <QString>

class Host;

// "CoCo Tethra": sends the fixed test packet once through the serial port
// named, at 115200 baud, 8 data bits, no parity, 2 stop bits, in one write,
// and closes the port. Nothing is read back. A port that cannot be opened
// sends nothing and says so in one readout line. True when the whole packet
// was handed to the port.
bool SendTestPacket(const QString& portName, Host& host);

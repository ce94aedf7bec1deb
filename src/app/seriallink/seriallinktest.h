#pragma once
#include <QString>

class Host;
class QSerialPort;

// "CoCo Tethra": sends the fixed test packet once through the serial port
// named, at 115200 baud, 8 data bits, no parity, 2 stop bits, in one write,
// and closes the port. Nothing is read back. A port that cannot be opened
// sends nothing and says so in one readout line. True when the whole packet
// was handed to the port.
bool sendTestPacket(const QString& portName, Host& host);

// Opens the port for the test packet: the line settings above, its flow control and modem
// lines as the port had them before. False, with the readout line, when it will not open.
bool openTestPort(QSerialPort& port, const QString& portName, Host& host);

// Whether the name is a serial device there is: the test command is offered only then.
bool serialPortExists(const QString& portName);

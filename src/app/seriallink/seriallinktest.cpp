#include "seriallink/seriallinktest.h"
#include "host/host.h"
#include "seriallink/testpacket.h"
#include <QSerialPort>

namespace {
// Long enough for the packet at 115200 baud many times over.
constexpr int kWriteTimeoutMs = 3000;
} // namespace

bool SendTestPacket(const QString& portName, Host& host)
{
    QSerialPort port(portName);
    if (!port.open(QIODevice::ReadWrite)) {
        host.print("Serial port " + portName.toLocal8Bit() +
            " could not be opened: " + port.errorString().toLocal8Bit() + "\r");
        return false;
    }
    // The rest of the line's state (flow control, time-outs) stays as the port has it.
    port.setBaudRate(kSerialBaudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::TwoStop);
    port.setReadBufferSize(kSerialQueueSize);

    const QByteArray packet = makeTestPacket();
    bool sent = port.write(packet) == packet.size();
    // The port is closed only once the bytes have left, or closing would drop them.
    while (sent && port.bytesToWrite() > 0)
        sent = port.waitForBytesWritten(kWriteTimeoutMs);
    port.close();
    return sent;
}

#pragma once
#include <QByteArray>

// The fixed test packet the serial link test sends to a CoCo, and the line
// settings it is sent with. The receiving side checks the cable by matching
// the packet byte for byte, so its layout must never change.

constexpr int kTestPacketSize = 1024; // sent as one block, zero padded
constexpr int kSerialBaudRate = 115200;
constexpr int kSerialDataBits = 8;
constexpr int kSerialStopBits = 2; // no parity
constexpr int kSerialQueueSize = 1200; // driver input and output queues

// Header FD 02 02 04 00; sixteen 32-byte lines "A" to "P", the first framed
// by underscores ("_" + 30 "A" + "_"); a closing zero byte; zero padding up
// to kTestPacketSize bytes.
QByteArray makeTestPacket();

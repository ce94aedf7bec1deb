/*
 * Builds the link test's packet from constants alone, so each call returns the same bytes.
 */
#include <core/seriallink/testpacket.h>

namespace {
constexpr char kHeader[] = {char(0xFD), 0x02, 0x02, 0x04, 0x00};
constexpr int kLineLength = 32;
constexpr int kLineCount = 16;
} // namespace

QByteArray makeTestPacket()
{
    QByteArray packet(kHeader, sizeof kHeader);
    for (int i = 0; i < kLineCount; ++i) {
        QByteArray line(kLineLength, char('A' + i));
        if (i == 0)
            line[0] = line[kLineLength - 1] = '_';
        packet += line;
    }
    packet += '\0';
    // 5 + 16 * 32 + 1 = 518 bytes so far, so 506 zeros follow.
    packet.append(kTestPacketSize - packet.size(), '\0');
    return packet;
}

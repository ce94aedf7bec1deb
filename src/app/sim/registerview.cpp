/*
 * Builds an HTML table of registers and a line of flags, and colours what differs from the values
 * kept from the previous call. Each show ends by storing its registers as the base for the next
 * comparison.
 */
#include <app/sim/registerview.h>

#include <QFontDatabase>

RegisterView::RegisterView(QWidget* parent) : QLabel(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setTextFormat(Qt::RichText);
    setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void RegisterView::show(const sim::Registers& now, bool h6309)
{
    m_changed.clear();
    QString html = QStringLiteral("<table cellspacing=\"2\">");
    auto cell = [&](const QString& name, unsigned value, unsigned last, int digits) {
        // The first show has nothing to compare with, so m_shown keeps it from colouring anything.
        const bool changed = m_shown && value != last;
        if (changed)
            m_changed << name;
        // Pads with zeros to the register's width: 0x1f in four digits reads 001F.
        const QString text =
            QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
        html +=
            QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                .arg(name,
                    changed ? QStringLiteral("<span style=\"color:#d00000\">%1</span>").arg(text)
                            : text);
    };
    cell("PC", now.pc, m_last.pc, 4);
    cell("A", now.a, m_last.a, 2);
    cell("B", now.b, m_last.b, 2);
    // D is compared as a pair, so a change in A alone also lists and colours D.
    cell("D", now.d(), m_last.d(), 4);
    cell("X", now.x, m_last.x, 4);
    cell("Y", now.y, m_last.y, 4);
    cell("U", now.u, m_last.u, 4);
    cell("S", now.s, m_last.s, 4);
    cell("DP", now.dp, m_last.dp, 2);
    if (h6309) {
        cell("E", now.e, m_last.e, 2);
        cell("F", now.f, m_last.f, 2);
        cell("W", now.w(), m_last.w(), 4);
        cell("V", now.v, m_last.v, 4);
        cell("MD", now.md, m_last.md, 2);
    }
    cell("CC", now.cc, m_last.cc, 2);
    html += QStringLiteral("</table><p>");
    // Letters run from bit 7 down to bit 0, in step with the mask: a CC of 0x84 shows E----Z--. A
    // changed flag is coloured even when it was cleared and shows as a dash.
    static const char kNames[] = "EFHINZVC";
    for (int bit = 0; bit < 8; ++bit) {
        const std::uint8_t mask = std::uint8_t(0x80 >> bit);
        const bool set = now.cc & mask;
        const bool changed = m_shown && (now.cc & mask) != (m_last.cc & mask);
        const QString letter = set ? QString(QLatin1Char(kNames[bit])) : QStringLiteral("-");
        html += changed
            ? QStringLiteral("<span style=\"color:#d00000\"><b>%1</b></span>").arg(letter)
            : letter;
    }
    html += QStringLiteral("</p>");
    setText(html);
    // Must come after the cells and flags above, which still read the old values.
    m_last = now;
    m_shown = true;
}

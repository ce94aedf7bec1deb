/*
 * Keeps the MDI area fitted inside the tab strip's display area. Both are overlapping siblings, so
 * a resize or a layout change of the strip leads to placeMdiClient(), which measures the strip and
 * restacks them.
 */
#include <QMdiArea>
#include <app/documents/documentarea.h>
#include <app/documents/documenttabstrip.h>

DocumentArea::DocumentArea(QWidget* parent)
    : QWidget(parent), m_tabs(new DocumentTabStrip(this)), m_mdi(new QMdiArea(this))
{
    m_mdi->setFrameShape(QFrame::StyledPanel);
    m_mdi->setFrameShadow(QFrame::Sunken);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_tabs, &DocumentTabStrip::layoutChanged, this,
        [this] { placeMdiClient(m_tabs->multiRow(), m_tabs->colored()); });
}

void DocumentArea::placeMdiClient(bool multiRowTabs, bool coloredTabs)
{
    m_tabs->setMultiRow(multiRowTabs);
    m_tabs->setColored(coloredTabs);
    // Asked only after the styles are set, so that the height matches them.
    const int header = m_tabs->headerHeight();
    const int tw = m_tabs->width();
    const int th = m_tabs->height();
    // A strip of 800 by 600 with a header of 24 gives position (2, 28) and size 795 by 569; qMax
    // stops a tiny strip from giving negative sizes.
    m_mdi->setGeometry(2, header + 4, qMax(0, tw - 5), qMax(0, th - 7 - header));
    m_mdi->raise();
    m_mdi->show();
    m_tabs->update();
}

void DocumentArea::resizeEvent(QResizeEvent*)
{
    // Must precede placeMdiClient(), which takes its measurements from the strip.
    m_tabs->setGeometry(rect());
    m_tabs->lower();
    placeMdiClient(m_tabs->multiRow(), m_tabs->colored());
}

#include "documents/documenttabstrip.h"
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace {
constexpr int kTextPadding = 12;
constexpr int kStripMargin = 2;
} // namespace

DocumentTabStrip::DocumentTabStrip(QWidget* parent) : QWidget(parent)
{
    QFont tabFont(QStringLiteral("Tahoma"));
    tabFont.setPointSize(8);
    tabFont.setWeight(QFont::Normal);
    setFont(tabFont);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

int DocumentTabStrip::addTab(const QString& text)
{
    insertTab(m_texts.size(), text);
    return m_texts.size() - 1;
}

void DocumentTabStrip::insertTab(int index, const QString& text)
{
    index = qBound(0, index, int(m_texts.size()));
    m_texts.insert(index, text);
    if (m_current >= index)
        ++m_current;
    relayout();
}

void DocumentTabStrip::removeTab(int index)
{
    if (index < 0 || index >= m_texts.size())
        return;
    m_texts.removeAt(index);
    if (m_current == index)
        m_current = -1;
    else if (m_current > index)
        --m_current;
    relayout();
}

QString DocumentTabStrip::tabText(int index) const
{
    return index >= 0 && index < m_texts.size() ? m_texts[index] : QString();
}

void DocumentTabStrip::setTabText(int index, const QString& text)
{
    if (index < 0 || index >= m_texts.size() || m_texts[index] == text)
        return;
    m_texts[index] = text;
    relayout();
}

void DocumentTabStrip::setCurrentIndex(int index)
{
    if (index < -1 || index >= m_texts.size())
        return;
    m_current = index;
    ensureVisible(index);
    update();
}

void DocumentTabStrip::setMultiRow(bool on)
{
    if (m_multiRow == on)
        return;
    m_multiRow = on;
    m_scroll = 0;
    relayout();
}

void DocumentTabStrip::setColored(bool on)
{
    if (m_colored == on)
        return;
    m_colored = on;
    update();
}

int DocumentTabStrip::rowCount() const
{
    return m_rows;
}

QRect DocumentTabStrip::tabRect(int index) const
{
    if (index < 0 || index >= m_rects.size())
        return {};
    return m_rects[index].translated(m_multiRow ? 0 : -m_scroll, 0);
}

int DocumentTabStrip::tabHeight() const
{
    QStyleOptionTab tab;
    tab.initFrom(this);
    tab.text = QStringLiteral("X");
    tab.shape = QTabBar::RoundedNorth;
    const QSize content(fontMetrics().horizontalAdvance(tab.text), fontMetrics().height());
    return qMax(style()->sizeFromContents(QStyle::CT_TabBarTab, &tab, content, this).height(),
        fontMetrics().height() + 6);
}

int DocumentTabStrip::headerHeight() const
{
    if (m_texts.isEmpty())
        return 0;
    const int first = m_rects.isEmpty() ? tabHeight() : m_rects.first().height();
    return m_multiRow ? m_rows * first : first;
}

int DocumentTabStrip::tabWidth(const QString& text) const
{
    // As wide as the style draws a tab with this text, so no text is cut.
    QStyleOptionTab tab;
    tab.initFrom(this);
    tab.text = text;
    tab.shape = QTabBar::RoundedNorth;
    const QSize content(fontMetrics().horizontalAdvance(text), fontMetrics().height());
    const int styled = style()->sizeFromContents(QStyle::CT_TabBarTab, &tab, content, this).width();
    return qMax(styled, content.width() + kTextPadding);
}

void DocumentTabStrip::relayout()
{
    const int oldRows = m_rows;
    const int oldHeader = headerHeight();
    m_rects.clear();
    const int h = tabHeight();
    const int available = qMax(1, width() - 2 * kStripMargin);
    int x = kStripMargin;
    int row = 0;
    for (const QString& text : std::as_const(m_texts)) {
        const int w = tabWidth(text);
        if (m_multiRow && x > kStripMargin && x + w > kStripMargin + available) {
            ++row;
            x = kStripMargin;
        }
        m_rects.append(QRect(x, row * h, w, h));
        x += w;
    }
    m_rows = m_texts.isEmpty() ? 0 : row + 1;
    ensureVisible(m_current);
    update();
    if (oldRows != m_rows || oldHeader != headerHeight())
        emit layoutChanged();
}

void DocumentTabStrip::ensureVisible(int index)
{
    if (m_multiRow || index < 0 || index >= m_rects.size())
        return;
    const QRect r = m_rects[index];
    if (r.left() - m_scroll < kStripMargin)
        m_scroll = r.left() - kStripMargin;
    else if (r.right() - m_scroll > width() - kStripMargin)
        m_scroll = r.right() - width() + kStripMargin;
    m_scroll = qMax(0, m_scroll);
}

void DocumentTabStrip::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    const int header = headerHeight();

    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = QRect(0, header, width(), height() - header);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);

    for (int i = 0; i < m_texts.size(); ++i) {
        const QRect r = tabRect(i);
        if (!r.intersects(rect()))
            continue;
        const bool selected = i == m_current;
        if (m_colored) {
            // Colours on: the tab is filled a little deeper than its rectangle,
            // so it joins the display area, and its text is centred on one line.
            const QRect filled = r.adjusted(0, 0, 0, 2);
            const QColor colour = selected ? selectedColor() : otherColor();
            painter.fillRect(filled, colour);
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(filled.adjusted(0, 0, -1, -1));
            painter.setPen(palette().color(QPalette::WindowText));
            painter.setBackground(colour);
            painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_texts[i]);
            continue;
        }
        QStyleOptionTab tab;
        tab.initFrom(this);
        tab.rect = r;
        tab.text = m_texts[i];
        tab.shape = QTabBar::RoundedNorth;
        tab.position = QStyleOptionTab::Middle;
        if (selected)
            tab.state |= QStyle::State_Selected;
        else
            tab.state &= ~QStyle::State_Selected;
        // The style draws the tab; the text is drawn here, centred, since the
        // style's own label layout assumes a QTabBar.
        painter.drawControl(QStyle::CE_TabBarTabShape, tab);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, m_texts[i]);
    }
}

void DocumentTabStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < m_texts.size(); ++i) {
        if (tabRect(i).contains(event->position().toPoint())) {
            m_current = i;
            update();
            emit tabSelected(i);
            return;
        }
    }
}

void DocumentTabStrip::wheelEvent(QWheelEvent* event)
{
    if (m_multiRow || m_rects.isEmpty())
        return;
    const int total = m_rects.last().right() + kStripMargin;
    m_scroll = qBound(0, m_scroll - event->angleDelta().y() / 4, qMax(0, total - width()));
    update();
}

void DocumentTabStrip::resizeEvent(QResizeEvent*)
{
    relayout();
}

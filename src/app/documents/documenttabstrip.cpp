#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>
#include <app/documents/documenttabstrip.h>
#include <utility>

namespace {
constexpr int kTextPadding = 12;
constexpr int kStripMargin = 2;
// Room after the text for the modified mark. Every tab keeps it, so that a
// tab does not grow, and the rows do not wrap anew, at every first keystroke.
constexpr int kMarkGap = 3;
// How far beyond its rectangle a tab's drawing may reach (a coloured tab's
// fill joins the display area below it).
constexpr int kPaintSlack = 4;

int markDiameter(const QFontMetrics& metrics)
{
    return qMax(4, metrics.height() / 3);
}

int markRoom(const QFontMetrics& metrics)
{
    return markDiameter(metrics) + 2 * kMarkGap;
}
} // namespace

DocumentTabStrip::DocumentTabStrip(QWidget* parent) : QWidget(parent)
{
    QFont tabFont(QStringLiteral("Tahoma"));
    tabFont.setPointSize(8);
    tabFont.setWeight(QFont::Normal);
    setFont(tabFont);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    for (const bool right : {false, true}) {
        auto* button = new QToolButton(this);
        button->setArrowType(right ? Qt::RightArrow : Qt::LeftArrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(right ? tr("Next tabs") : tr("Previous tabs"));
        button->hide();
        connect(button, &QToolButton::clicked, this, [this, right] { scrollOneTab(right); });
        (right ? m_scrollRight : m_scrollLeft) = button;
    }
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
    m_marks.insert(index, false);
    if (m_current >= index)
        ++m_current;
    relayout();
}

void DocumentTabStrip::removeTab(int index)
{
    if (index < 0 || index >= m_texts.size())
        return;
    m_texts.removeAt(index);
    m_marks.removeAt(index);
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

void DocumentTabStrip::setTabMarked(int index, bool marked)
{
    if (index < 0 || index >= m_marks.size() || m_marks[index] == marked)
        return;
    m_marks[index] = marked;
    update(tabRect(index));
}

bool DocumentTabStrip::isTabMarked(int index) const
{
    return index >= 0 && index < m_marks.size() && m_marks[index];
}

int DocumentTabStrip::tabAt(const QPoint& position) const
{
    if (position.x() > shownRight() + kStripMargin && m_scrollRight->isVisibleTo(this))
        return -1;
    for (int i = 0; i < m_texts.size(); ++i)
        if (tabRect(i).contains(position))
            return i;
    return -1;
}

QRect DocumentTabStrip::markRect(int index) const
{
    const QRect r = tabRect(index);
    const int d = markDiameter(fontMetrics());
    return QRect(r.right() - kMarkGap - d, r.center().y() - d / 2 + 1, d, d);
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
    return qMax(styled, content.width() + kTextPadding) + markRoom(fontMetrics());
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
    placeScrollButtons();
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
    else if (r.right() - m_scroll > shownRight())
        m_scroll = r.right() - shownRight();
    m_scroll = qBound(0, m_scroll, maximumScroll());
    placeScrollButtons();
}

int DocumentTabStrip::shownRight() const
{
    const int buttons = m_scrollRight->isVisibleTo(this) ? 2 * m_scrollRight->width() : 0;
    return width() - kStripMargin - buttons;
}

int DocumentTabStrip::maximumScroll() const
{
    if (m_multiRow || m_rects.isEmpty())
        return 0;
    return qMax(0, m_rects.last().right() - shownRight());
}

void DocumentTabStrip::scrollOneTab(bool right)
{
    // To the start of the tab cut by the left edge, or far enough to show
    // the whole of the tab cut by the right one.
    if (right) {
        for (const QRect& r : std::as_const(m_rects))
            if (r.right() - m_scroll > shownRight()) {
                m_scroll = r.right() - shownRight();
                break;
            }
    } else {
        for (int i = int(m_rects.size()) - 1; i >= 0; --i)
            if (m_rects[i].left() - m_scroll < kStripMargin) {
                m_scroll = m_rects[i].left() - kStripMargin;
                break;
            }
    }
    m_scroll = qBound(0, m_scroll, maximumScroll());
    placeScrollButtons();
    update();
}

void DocumentTabStrip::placeScrollButtons()
{
    const bool needed =
        !m_multiRow && !m_rects.isEmpty() && m_rects.last().right() > width() - kStripMargin;
    if (!needed) {
        m_scroll = 0;
        m_scrollLeft->hide();
        m_scrollRight->hide();
        return;
    }
    const int side = m_rects.first().height();
    const int x = width() - 2 * side;
    m_scrollLeft->setGeometry(x, 0, side, side);
    m_scrollRight->setGeometry(x + side, 0, side, side);
    m_scrollLeft->show();
    m_scrollRight->show();
    m_scroll = qBound(0, m_scroll, maximumScroll());
    m_scrollLeft->setEnabled(m_scroll > 0);
    m_scrollRight->setEnabled(m_scroll < maximumScroll());
}

void DocumentTabStrip::paintEvent(QPaintEvent* event)
{
    // The strip lies under the document windows, so every repaint of theirs
    // reaches it too: only the tabs in the part being repainted are drawn
    // (with room for what a style draws beyond a tab's rectangle), or each
    // line a build prints would draw every tab of a big project again.
    const QRect dirty =
        event->rect().adjusted(-kPaintSlack, -kPaintSlack, kPaintSlack, kPaintSlack);
    QStylePainter painter(this);
    const int header = headerHeight();

    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = QRect(0, header, width(), height() - header);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);

    for (int i = 0; i < m_texts.size(); ++i) {
        const QRect r = tabRect(i);
        if (!r.intersects(rect()) || !r.intersects(dirty))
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
            drawLabel(painter, i);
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
        drawLabel(painter, i);
    }
}

void DocumentTabStrip::drawLabel(QPainter& painter, int index) const
{
    const QRect r = tabRect(index);
    const QRect textArea = r.adjusted(0, 0, -markRoom(fontMetrics()) + kMarkGap, 0);
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextSingleLine, m_texts[index]);
    if (!m_marks[index])
        return;
    // The dot takes the colour the text was drawn in.
    const QColor colour = painter.pen().color();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(markRect(index));
    painter.restore();
}

void DocumentTabStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        m_middlePressed = tabAt(event->position().toPoint());
        return;
    }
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

void DocumentTabStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton)
        return;
    // Closed on release over the tab it went down on, as a button is, so
    // that a press dragged off the tab closes nothing.
    const int pressed = std::exchange(m_middlePressed, -1);
    if (pressed >= 0 && pressed == tabAt(event->position().toPoint()))
        emit closeRequested(pressed);
}

void DocumentTabStrip::contextMenuEvent(QContextMenuEvent* event)
{
    int index = tabAt(event->pos());
    // The menu key asks for the selected tab's menu, shown below that tab.
    if (event->reason() == QContextMenuEvent::Keyboard && m_current >= 0) {
        index = m_current;
        emit contextMenuRequested(index, mapToGlobal(tabRect(index).bottomLeft()));
        return;
    }
    if (index >= 0)
        emit contextMenuRequested(index, event->globalPos());
}

void DocumentTabStrip::wheelEvent(QWheelEvent* event)
{
    if (m_multiRow || m_rects.isEmpty())
        return;
    m_scroll = qBound(0, m_scroll - event->angleDelta().y() / 4, maximumScroll());
    placeScrollButtons();
    update();
}

void DocumentTabStrip::resizeEvent(QResizeEvent*)
{
    relayout();
}

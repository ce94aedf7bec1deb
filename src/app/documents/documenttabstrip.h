#pragma once
#include <QStringList>
#include <QWidget>

class QPainter;
class QToolButton;

// The document tab strip: one tab per open document above a display area that
// the MDI area is laid over. It draws its own tabs so that, with multiple rows
// on, they really wrap into rows, and with colours on, the selected tab is
// drawn in RGB(238,238,187) and the others in RGB(204,204,204).
class DocumentTabStrip : public QWidget {
    Q_OBJECT
public:
    explicit DocumentTabStrip(QWidget* parent = nullptr);

    int count() const { return m_texts.size(); }
    int addTab(const QString& text);
    void insertTab(int index, const QString& text);
    void removeTab(int index);
    QString tabText(int index) const;
    void setTabText(int index, const QString& text);

    // The modified mark: a dot drawn after the text in the text's colour. It
    // is drawn only; the tab's text stays what it is.
    void setTabMarked(int index, bool marked);
    bool isTabMarked(int index) const;

    // The tab under a point of the strip, or -1.
    int tabAt(const QPoint& position) const;

    int currentIndex() const { return m_current; }
    // Selecting by program does not emit tabSelected, as a selection set by
    // a program does not notify on the platform either.
    void setCurrentIndex(int index);

    void setMultiRow(bool on);
    bool multiRow() const { return m_multiRow; }
    void setColored(bool on);
    bool colored() const { return m_colored; }

    int rowCount() const;
    QRect tabRect(int index) const;
    int tabHeight() const;

    // Header height that the MDI area must leave free: rows x first tab's
    // height in multi-row mode, one tab's height otherwise, 0 without tabs.
    int headerHeight() const;

    // In one row, tabs that do not fit are reached with two arrow buttons at
    // the row's right end, one tab at a time: the left and the right one.
    QToolButton* scrollButton(bool right) const { return right ? m_scrollRight : m_scrollLeft; }

    static QColor selectedColor() { return QColor(238, 238, 187); }
    static QColor otherColor() { return QColor(204, 204, 204); }

signals:
    // The user selected a tab (mouse click).
    void tabSelected(int index);
    // A middle click on a tab: the user asks to close its document.
    void closeRequested(int index);
    // A right click (or the menu key) on a tab, at a global position.
    void contextMenuRequested(int index, const QPoint& globalPosition);
    // Rows or header height may have changed: the owner places the MDI area again.
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    void relayout();
    int tabWidth(const QString& text) const;
    QRect markRect(int index) const;
    // The tab's text, and its modified mark, in the painter's pen.
    void drawLabel(QPainter& painter, int index) const;
    void ensureVisible(int index);
    // The right edge tabs are shown up to: before the arrow buttons when shown.
    int shownRight() const;
    int maximumScroll() const;
    void scrollOneTab(bool right);
    void placeScrollButtons();

    QStringList m_texts;
    QList<bool> m_marks;
    QList<QRect> m_rects;
    int m_current = -1;
    int m_rows = 0;
    int m_scroll = 0; // single-row mode: pixels scrolled to the left
    int m_middlePressed = -1; // the tab a middle button went down on
    bool m_multiRow = true;
    bool m_colored = false;
    QToolButton* m_scrollLeft;
    QToolButton* m_scrollRight;
};

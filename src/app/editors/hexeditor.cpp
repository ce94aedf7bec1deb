#include <app/editors/hexeditor.h>
#include <core/text/keyvaluetokens.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <climits>
#include <cmath>

namespace {

constexpr int kMargin = 4;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Gives -1 for anything that is not a hexadecimal digit, so callers test the sign; 0 is a valid
// result.
int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Two digits per byte with single spaces between: the bytes 0x0A 0xFF become "0A FF". Pasting into
// the hex pane skips white space, so this form reads back as the same bytes.
QString hexText(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(' ');
        // Plain char may be signed, and a byte from 0x80 up would then give a negative index into
        // kHexDigits.
        const auto b = uchar(bytes[i]);
        text += QLatin1Char(kHexDigits[b >> 4]);
        text += QLatin1Char(kHexDigits[b & 0xF]);
    }
    return text;
}

// What the character pane shows for a byte: printable ASCII as itself, the
// rest as a dot, so that control codes and unmapped values never reach the font.
QChar displayChar(uchar b)
{
    return (b >= 0x20 && b < 0x7F) ? QChar(b) : QChar(u'.');
}

// Division that rounds down for a negative a as well; b must be positive. With a = -1 and b = 16
// it gives -(16 / 16) = -1 where the plain operator gives 0, so a point just above the view counts
// as the row before it.
int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

HexEditor::HexEditor(QWidget* parent)
    : QAbstractScrollArea(parent), m_bytesFont(QFontDatabase::systemFont(QFontDatabase::FixedFont)),
      m_addressFont(m_bytesFont), m_background(palette().color(QPalette::Base))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setAutoFillBackground(false);
    // Qt then skips erasing the viewport before a paint, which holds only because paintEvent first
    // fills the whole exposed area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    // Comes after the fonts are set, as it measures them; hit tests and visibleRows divide by the
    // sizes it computes.
    updateMetrics();
}

void HexEditor::setBytes(QByteArray bytes)
{
    // The old state is read before the buffer is replaced, because the signals at the end report
    // differences from it.
    const bool wasModified = isModified();
    const qint64 oldCursor = m_cursor;
    const qint64 oldAnchor = m_anchor;
    m_buffer.setBytes(std::move(bytes));
    // The caret is reset before any signal goes out, so a listener never sees it beyond the end of
    // shorter new contents.
    m_cursor = m_anchor = 0;
    m_nibble = 0;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    emit contentsChanged();
    // Relies on the buffer counting as unmodified once it has new bytes, so only a change from
    // modified is announced.
    if (wasModified)
        emit modificationChanged(false);
    emitCaretSignals(oldCursor, oldAnchor);
}

void HexEditor::setFonts(const QFont& bytesFont, const QFont& addressFont)
{
    m_bytesFont = bytesFont;
    m_addressFont = addressFont;
    // New fonts alter every column position, the row height and both scroll ranges, all of which
    // are derived again here.
    updateMetrics();
    viewport()->update();
}

void HexEditor::setBackgroundColor(const QColor& color)
{
    m_background = color;
    viewport()->update();
}

void HexEditor::setCursorPosition(qint64 position)
{
    moveCursor(position, false);
}

void HexEditor::setActivePane(Pane pane)
{
    m_pane = pane;
    // Typing in the other pane begins a new undo step instead of joining what was typed before the
    // switch.
    m_buffer.breakMerge();
    // The caret keeps its byte, but that byte's cell in the other pane may be scrolled out of view
    // sideways.
    ensureCursorVisible();
    viewport()->update();
}

// A negative length means up to the end. Values out of range are cut rather than refused: with 100
// bytes, start 90 and length 20 select the last 10. The caret goes to the end of the selection, so
// that is the part scrolled into view.
void HexEditor::setSelection(qint64 start, qint64 length)
{
    const qint64 oldCursor = m_cursor;
    const qint64 oldAnchor = m_anchor;
    start = std::clamp<qint64>(start, 0, size());
    // Needs start already clamped, so that size() - start cannot be negative.
    length = length < 0 ? size() - start : std::min(length, size() - start);
    m_anchor = start;
    m_cursor = start + length;
    m_nibble = 0;
    m_buffer.breakMerge();
    ensureCursorVisible();
    viewport()->update();
    emitCaretSignals(oldCursor, oldAnchor);
}

QByteArray HexEditor::selectedBytes() const
{
    return m_buffer.mid(selectionStart(), selectionLength());
}

void HexEditor::selectAll()
{
    // Unlike setSelection, the view stays where it is rather than jumping to
    // the end of a large image.
    const qint64 oldCursor = m_cursor;
    const qint64 oldAnchor = m_anchor;
    m_anchor = 0;
    m_cursor = size();
    m_nibble = 0;
    m_buffer.breakMerge();
    viewport()->update();
    emitCaretSignals(oldCursor, oldAnchor);
}

void HexEditor::setOverwriteMode(bool overwrite)
{
    m_overwrite = overwrite;
    m_buffer.breakMerge();
    // The caret is drawn as a bar or as a block depending on this mode.
    viewport()->update();
}

void HexEditor::cut()
{
    if (!hasSelection())
        return;
    // Copying comes first, since the deletion removes both the bytes and the selection that copy()
    // reads.
    copy();
    deleteSelection();
}

// Offers the selection in two forms: the exact bytes under the editor's own format, and text that
// depends on the active pane. Without a selection the clipboard keeps what it had.
void HexEditor::copy()
{
    if (!hasSelection())
        return;
    const QByteArray bytes = selectedBytes();
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kBytesMimeType), bytes);
    // The text pane shows one character per byte, as the other editors do,
    // so the text form keeps every byte.
    mime->setText(m_pane == Pane::Hex ? hexText(bytes) : QString::fromLatin1(bytes));
    // The clipboard takes ownership of the object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

// Picks the bytes to paste, the most exact form first: the editor's own format, then hexadecimal
// text if the hex pane is active, then the text converted by fileBytesOfText. An empty result
// means there is nothing to paste.
QByteArray HexEditor::bytesFromMimeData(const QMimeData* mime) const
{
    if (!mime)
        return {};
    if (mime->hasFormat(QString::fromLatin1(kBytesMimeType)))
        return mime->data(QString::fromLatin1(kBytesMimeType));
    if (!mime->hasText())
        return {};
    const QString text = mime->text();
    // Text counts as hexadecimal only if it consists of digits and white space and the digits pair
    // up. "0A FF" gives two bytes, while "ABC" has an odd digit and "0x41" an x, so both are taken
    // as ordinary text.
    if (m_pane == Pane::Hex) {
        QByteArray digits;
        bool allHex = true;
        for (QChar c : text) {
            if (c.isSpace())
                continue;
            if (hexDigitValue(c) < 0) {
                allHex = false;
                break;
            }
            // The narrowing loses nothing, because hexDigitValue accepts ASCII characters only.
            digits += char(c.unicode());
        }
        if (allHex && !digits.isEmpty() && digits.size() % 2 == 0)
            return QByteArray::fromHex(digits);
    }
    return fileBytesOfText(text);
}

void HexEditor::paste()
{
    const QByteArray bytes = bytesFromMimeData(QApplication::clipboard()->mimeData());
    // An empty result must not reach replaceSelection, which would delete the selection.
    if (!bytes.isEmpty())
        replaceSelection(bytes);
}

void HexEditor::deleteSelection()
{
    if (hasSelection())
        replaceSelection({});
}

// Replaces the selection, or inserts at the caret when there is none, in overwrite mode too.
// Leaves the caret after the new bytes with nothing selected. Having nothing to remove or insert
// returns before edit(), which would otherwise announce a change.
void HexEditor::replaceSelection(QByteArrayView bytes)
{
    if (!hasSelection() && bytes.isEmpty())
        return;
    edit([&] {
        const qint64 start = selectionStart();
        // Closing the merge before and after keeps this replacement apart from typing on either
        // side, so one undo takes back just this.
        m_buffer.breakMerge();
        m_buffer.replace(start, selectionLength(), bytes);
        m_buffer.breakMerge();
        m_cursor = m_anchor = start + bytes.size();
        m_nibble = 0;
    });
}

void HexEditor::undo()
{
    // Refused while a grouped edit is still open, as the buffer does.
    if (!canUndo() || m_buffer.isInUndoStep())
        return;
    edit([&] {
        const HexBuffer::Change change = m_buffer.undo();
        // The caret goes where the buffer says the change took place, and edit() then clamps it to
        // the new size.
        m_cursor = m_anchor = change.position;
        m_nibble = 0;
    });
}

void HexEditor::redo()
{
    // Refused while a grouped edit is still open, as the buffer does.
    if (!canRedo() || m_buffer.isInUndoStep())
        return;
    edit([&] {
        const HexBuffer::Change change = m_buffer.redo();
        m_cursor = m_anchor = change.position;
        m_nibble = 0;
    });
}

void HexEditor::setModified(bool modified)
{
    // The signal follows a real change of the flag, so setting the same value twice is silent.
    const bool was = isModified();
    m_buffer.setModified(modified);
    if (was != isModified())
        emit modificationChanged(isModified());
}

// Scrolls no further than needed to show the caret's cell in the active pane, unless asked to
// centre its row. With 20 rows shown from row 100 and the caret on row 125, the first row becomes
// 125 - 20 + 1 = 106 and the caret's row is the last one shown.
void HexEditor::ensureCursorVisible(bool centre)
{
    // A scroll bar limits its value to its range, so after the contents have grown the range must
    // be widened before scrolling to the new end.
    updateScrollBars();
    const qint64 row = m_cursor / kBytesPerRow;
    const int rows = visibleRows();
    QScrollBar* vertical = verticalScrollBar();
    const qint64 first = vertical->value();
    if (centre)
        vertical->setValue(int(std::clamp<qint64>(row - rows / 2, 0, INT_MAX)));
    else if (row < first)
        vertical->setValue(int(row));
    else if (row >= first + rows)
        vertical->setValue(int(std::min<qint64>(row - rows + 1, INT_MAX)));

    const int column = int(m_cursor % kBytesPerRow);
    const int left = m_pane == Pane::Hex ? byteX(column) : charX(column);
    const int width = m_pane == Pane::Hex ? 2 * m_digitWidth : m_charWidth;
    QScrollBar* horizontal = horizontalScrollBar();
    const int shown = viewport()->width();
    if (left < horizontal->value())
        horizontal->setValue(left - kMargin);
    else if (left + width > horizontal->value() + shown)
        horizontal->setValue(left + width - shown + kMargin);
}

// The cell in viewport coordinates, with both scroll positions taken off. For a byte scrolled out
// of view the rectangle lies outside the viewport.
QRect HexEditor::byteRect(qint64 position, Pane pane) const
{
    const qint64 row = position / kBytesPerRow - verticalScrollBar()->value();
    const int column = int(position % kBytesPerRow);
    const int left =
        (pane == Pane::Hex ? byteX(column) : charX(column)) - horizontalScrollBar()->value();
    const int width = pane == Pane::Hex ? 2 * m_digitWidth : m_charWidth;
    return QRect(left, int(row) * m_rowHeight, width, m_rowHeight);
}

// Layout ---------------------------------------------------------------------

void HexEditor::updateMetrics()
{
    const QFontMetrics bytes(m_bytesFont);
    const QFontMetrics addresses(m_addressFont);
    // Widths start at 1, so a font that reports no advance cannot leave a zero to divide by or
    // collapse the columns.
    m_digitWidth = 1;
    m_addressDigitWidth = 1;
    for (const char* d = kHexDigits; *d; ++d) {
        m_digitWidth = std::max(m_digitWidth, bytes.horizontalAdvance(QLatin1Char(*d)));
        m_addressDigitWidth =
            std::max(m_addressDigitWidth, addresses.horizontalAdvance(QLatin1Char(*d)));
    }
    // Every cell as wide as the widest character keeps the columns straight
    // even in a font that is not fixed-pitch.
    m_charWidth = 1;
    for (int c = 0x20; c < 0x7F; ++c)
        m_charWidth = std::max(m_charWidth, bytes.horizontalAdvance(QChar(c)));
    m_byteGlyphs = glyphsFor(m_bytesFont);
    m_addressGlyphs = glyphsFor(m_addressFont);
    // Both fonts share the larger ascent, and so one baseline, which keeps address and bytes level
    // when their sizes differ.
    m_ascent = std::max(bytes.ascent(), addresses.ascent());
    m_rowHeight = std::max(1, m_ascent + std::max(bytes.descent(), addresses.descent()) + 1);
    // The scroll ranges depend on the widths and the row height just measured.
    updateScrollBars();
}

// Looks up the glyphs of the printable ASCII characters once, so that painting can skip text
// layout. The glyph for character c is at index c - 0x20. An empty result tells paintRow to draw
// with drawText instead.
HexEditor::Glyphs HexEditor::glyphsFor(const QFont& font)
{
    QString printable;
    for (int c = 0x20; c < 0x7F; ++c)
        printable += QChar(c);
    Glyphs glyphs{QRawFont::fromFont(font), {}};
    if (!glyphs.font.isValid())
        return {};
    glyphs.indexes = glyphs.font.glyphIndexesForString(printable);
    // Glyph 0 stands for a character the font lacks. One such character rejects the whole table,
    // as drawText can find a substitute in another font and a raw glyph run cannot. A differing
    // count would break the index by character.
    if (glyphs.indexes.size() != printable.size() || glyphs.indexes.contains(0u))
        return {};
    return glyphs;
}

int HexEditor::addressDigits() const
{
    // Enough digits for the caret's row past the last byte, in pairs.
    int digits = 1;
    // Counts hexadecimal digits: a size of 0x12345 passes four times and gives 5, which is then
    // rounded up to 6. Small contents still get 4.
    for (qint64 v = size(); v >= 16; v >>= 4)
        ++digits;
    return std::max(4, (digits + 1) & ~1);
}

// Left edge of a byte's first digit before horizontal scrolling. A byte takes three digit widths,
// two digits and a gap, and the second half of the row is set off by one more. With digits 8
// pixels wide and a 4-digit address, column 0 starts at 4 + 32 + 16 = 52 and column 1 at 76.
int HexEditor::byteX(int column) const
{
    const int hexStart = kMargin + m_addressDigits * m_addressDigitWidth + 2 * m_digitWidth;
    return hexStart + column * 3 * m_digitWidth + (column >= kBytesPerRow / 2 ? m_digitWidth : 0);
}

int HexEditor::charX(int column) const
{
    // Four digit widths from the last byte's left edge: its own two digits, then two of empty
    // space before the character pane.
    return byteX(kBytesPerRow - 1) + 4 * m_digitWidth + column * m_charWidth;
}

int HexEditor::contentWidth() const
{
    // The column one past the last gives the right edge of the character pane.
    return charX(kBytesPerRow) + kMargin;
}

int HexEditor::visibleRows() const
{
    // Counts whole rows only, so a row cut off at the bottom does not pass for visible when the
    // caret moves onto it. A viewport lower than one row still counts as one.
    return std::max(1, viewport()->height() / m_rowHeight);
}

void HexEditor::updateScrollBars()
{
    // Must come first: contentWidth below reaches byteX, which uses this width, and growing
    // contents can need a wider address.
    m_addressDigits = addressDigits();
    // The extra row is for the caret behind the last byte, which starts a new row when the last
    // one is full.
    const qint64 totalRows = size() / kBytesPerRow + 1;
    const int rows = visibleRows();
    QScrollBar* vertical = verticalScrollBar();
    // One step of the bar is one row. The bar holds an int, so a count beyond that is cut off
    // rather than wrapped.
    vertical->setRange(0, int(std::clamp<qint64>(totalRows - rows, 0, INT_MAX)));
    vertical->setPageStep(rows);
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, contentWidth() - viewport()->width()));
    horizontal->setPageStep(std::max(1, viewport()->width()));
    horizontal->setSingleStep(m_digitWidth);
}

// Turns a viewport point into a pane, a byte position and a half of the byte. Points outside the
// content go to the nearest row and column, so the position is always from 0 to size(), the end
// included.
HexEditor::Hit HexEditor::hitTest(const QPoint& point) const
{
    const int x = point.x() + horizontalScrollBar()->value();
    const qint64 lastRow = size() / kBytesPerRow;
    const qint64 row = std::clamp<qint64>(
        qint64(verticalScrollBar()->value()) + floorDiv(point.y(), m_rowHeight), 0, lastRow);
    Hit hit{Pane::Hex, 0, 0};
    int column = 0;
    // The border is the vertical rule that paintEvent draws between the panes.
    if (x >= charX(0) - m_digitWidth) {
        hit.pane = Pane::Characters;
        column = std::clamp(floorDiv(x - charX(0), m_charWidth), 0, kBytesPerRow - 1);
    } else {
        // Takes the last column that starts at or before the point, each reaching half a digit to
        // its left. A point left of all of them, over the address, stays at column 0.
        for (int c = 0; c < kBytesPerRow; ++c) {
            if (byteX(c) - m_digitWidth / 2 <= x)
                column = c;
        }
        hit.nibble = x >= byteX(column) + m_digitWidth ? 1 : 0;
    }
    // A click in the last row to the right of its bytes lands on the end position, where there is
    // no byte to have a second half.
    hit.byte = std::min(row * kBytesPerRow + column, size());
    if (hit.byte == size())
        hit.nibble = 0;
    return hit;
}

// Painting -------------------------------------------------------------------

namespace {

// Indexes into the colour array that paintEvent fills and paintRow reads. PaintColorCount gives
// the array its size, so it must stay last.
enum PaintColor { Text, Address, Rule, Highlight, HighlightText, SoftHighlight, PaintColorCount };

} // namespace

void HexEditor::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, m_background);

    const qint64 firstShown = verticalScrollBar()->value();
    // Only rows touched by the exposed area are painted, the partly shown ones included. The last
    // possible row is the one holding the end position, so the caret there is drawn even when the
    // row has no bytes.
    const qint64 firstRow = firstShown + area.top() / m_rowHeight;
    const qint64 lastRow =
        std::min(firstShown + area.bottom() / m_rowHeight, size() / kBytesPerRow);
    // From here on drawing uses the unscrolled columns of byteX and charX. The background is
    // filled before this, as the exposed area is in viewport coordinates.
    painter.translate(-horizontalScrollBar()->value(), 0);

    QColor colors[PaintColorCount];
    colors[Text] = QColor(Qt::black);
    colors[Address] = QColor(0x40, 0x50, 0x68);
    colors[Rule] = QColor(0xB8, 0xC4, 0xD0);
    // Takes the active colours even without focus, so the selection does not fade when the editor
    // loses it.
    colors[Highlight] = palette().color(QPalette::Active, QPalette::Highlight);
    colors[HighlightText] = palette().color(QPalette::Active, QPalette::HighlightedText);
    // The pane without the caret shows the selection more softly.
    const QColor& h = colors[Highlight];
    colors[SoftHighlight] = QColor::fromRgbF(float(h.redF() * 0.35 + m_background.redF() * 0.65),
        float(h.greenF() * 0.35 + m_background.greenF() * 0.65),
        float(h.blueF() * 0.35 + m_background.blueF() * 0.65));

    painter.setPen(colors[Rule]);
    const int hexRule = byteX(0) - m_digitWidth;
    const int charRule = charX(0) - m_digitWidth;
    painter.drawLine(hexRule, area.top(), hexRule, area.bottom());
    painter.drawLine(charRule, area.top(), charRule, area.bottom());

    for (qint64 row = firstRow; row <= lastRow; ++row)
        paintRow(painter, row, int(row - firstShown) * m_rowHeight, colors);
}

// Paints one row in layers: the selection bands, the address and text over them, and last the
// caret if it is in this row. y is the top of the row in the viewport.
void HexEditor::paintRow(QPainter& painter, qint64 row, int y, const QColor* colors) const
{
    const int baseline = y + m_ascent;
    const qint64 rowStart = row * kBytesPerRow;

    // Zero in the row that holds only the end position; data then points behind the last byte and
    // is not read.
    const int count = int(std::clamp<qint64>(size() - rowStart, 0, kBytesPerRow));
    const auto* data = reinterpret_cast<const uchar*>(m_buffer.view().data()) + rowStart;
    // Selection bounds relative to this row. They may be negative or beyond its end when the
    // selection covers other rows too, and the test for a column works all the same.
    const qint64 selStart = selectionStart() - rowStart;
    const qint64 selEnd = selStart + selectionLength();
    const auto selected = [&](int column) { return column >= selStart && column < selEnd; };
    const bool hexActive = m_pane == Pane::Hex;

    for (int column = 0; column < count; ++column) {
        if (!selected(column))
            continue;
        // Joined to the next selected byte so that a selection reads as one band.
        const int hx = byteX(column);
        const bool joined = column + 1 < kBytesPerRow && selected(column + 1);
        painter.fillRect(hx, y, joined ? byteX(column + 1) - hx : 2 * m_digitWidth, m_rowHeight,
            colors[hexActive ? Highlight : SoftHighlight]);
        painter.fillRect(charX(column), y, m_charWidth, m_rowHeight,
            colors[hexActive ? SoftHighlight : Highlight]);
    }

    // Every character of the row is a cell: where it goes, what it shows and
    // which of the two text colours it takes.
    struct Cell {
        int x;
        char c;
        bool highlighted;
    };
    // Each byte yields three cells, two digits and a character, so a full row fits exactly.
    Cell cells[kBytesPerRow * 3];
    int cellCount = 0;
    for (int column = 0; column < count; ++column) {
        const uchar b = data[column];
        const bool inSelection = selected(column);
        const int hx = byteX(column);
        cells[cellCount++] = {hx, kHexDigits[b >> 4], inSelection && hexActive};
        cells[cellCount++] = {hx + m_digitWidth, kHexDigits[b & 0xF], inSelection && hexActive};
        cells[cellCount++] = {
            charX(column), char(displayChar(b).unicode()), inSelection && !hexActive};
    }

    // Draws cells on the shared baseline. With a glyph table it makes two passes, first the normal
    // and then the highlighted cells, so a row needs at most one glyph run per colour. Without a
    // table each cell is drawn as text of its own.
    const auto drawCells = [&](const Glyphs& glyphs, const QFont& font, const Cell* first, int n,
                               const QColor& normal, const QColor& highlighted) {
        if (glyphs.indexes.isEmpty()) {
            painter.setFont(font);
            for (int i = 0; i < n; ++i) {
                painter.setPen(first[i].highlighted ? highlighted : normal);
                painter.drawText(first[i].x, baseline, QString(QLatin1Char(first[i].c)));
            }
            return;
        }
        for (const bool wanted : {false, true}) {
            QList<quint32> indexes;
            QList<QPointF> positions;
            for (int i = 0; i < n; ++i) {
                if (first[i].highlighted != wanted || first[i].c == ' ')
                    continue;
                // Cells hold only hexadecimal digits or what displayChar returns, so the character
                // is between 0x20 and 0x7E and the index stays inside the table.
                indexes.append(glyphs.indexes[uchar(first[i].c) - 0x20]);
                positions.append(QPointF(first[i].x, baseline));
            }
            if (indexes.isEmpty())
                continue;
            QGlyphRun run;
            run.setRawFont(glyphs.font);
            run.setGlyphIndexes(indexes);
            run.setPositions(positions);
            painter.setPen(wanted ? highlighted : normal);
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
    };

    Cell address[16];
    const int digits = std::min(m_addressDigits, 16);
    for (int i = 0; i < digits; ++i) {
        // The highest digit comes first: with four digits, row start 0x1230 is shifted by 12, 8, 4
        // and 0 and gives 1, 2, 3, 0.
        const int shift = 4 * (digits - 1 - i);
        address[i] = {
            kMargin + i * m_addressDigitWidth, kHexDigits[(rowStart >> shift) & 0xF], false};
    }
    drawCells(m_addressGlyphs, m_addressFont, address, digits, colors[Address], colors[Address]);
    drawCells(m_byteGlyphs, m_bytesFont, cells, cellCount, colors[Text], colors[HighlightText]);

    if (m_cursor / kBytesPerRow != row)
        return;
    const int column = int(m_cursor % kBytesPerRow);
    const QRect hexCell(byteX(column), y, 2 * m_digitWidth, m_rowHeight);
    const QRect charCell(charX(column), y, m_charWidth, m_rowHeight);
    // In the hex pane the caret covers only the digit that typing will set next, chosen by
    // m_nibble.
    const QRect active = hexActive
        ? QRect(hexCell.left() + m_nibble * m_digitWidth, y, m_digitWidth, m_rowHeight)
        : charCell;
    const QRect passive = hexActive ? charCell : hexCell;
    painter.setPen(QPen(colors[Text], 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches a pixel beyond the rectangle's width and height, so both are
    // reduced to keep it inside the cell.
    painter.drawRect(passive.adjusted(0, 0, -1, -1));
    // Three shapes for the caret: an outline without focus, a translucent block that leaves the
    // digit readable in overwrite mode, and a bar at the left edge in insert mode.
    if (!hasFocus()) {
        painter.setPen(QPen(colors[Text], 1));
        painter.drawRect(active.adjusted(0, 0, -1, -1));
    } else if (m_overwrite) {
        painter.fillRect(active, QColor(0, 0, 0, 80));
    } else {
        painter.fillRect(active.left(), y, 2, m_rowHeight, colors[Text]);
    }
}

void HexEditor::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The number of visible rows and the width shown have changed, and the ranges and page steps
    // with them.
    updateScrollBars();
}

// Keyboard and mouse ---------------------------------------------------------

bool HexEditor::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab switches between the panes instead of leaving the editor.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Called directly, because the base class would use Tab to move the focus before
            // keyPressEvent saw it.
            keyPressEvent(key);
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride) {
        // The editing keys belong to the editor even where a menu shows them.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plainText = !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plainText || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy) ||
            key->matches(QKeySequence::Paste) || key->matches(QKeySequence::SelectAll) ||
            key->matches(QKeySequence::Delete) ||
            key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) {
            // Accepting makes Qt deliver the key as a normal key press instead of triggering a
            // shortcut, so a menu shortcut on a plain letter cannot take a typed character.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Tries the standard commands first, then the movement and deletion keys, and typed characters
// last. What none of them uses goes to the base class.
void HexEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo))
        return undo();
    if (event->matches(QKeySequence::Redo) ||
        event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y))
        return redo();
    if (event->matches(QKeySequence::Cut))
        return cut();
    if (event->matches(QKeySequence::Copy))
        return copy();
    if (event->matches(QKeySequence::Paste))
        return paste();
    if (event->matches(QKeySequence::SelectAll))
        return selectAll();

    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const qint64 rowStart = m_cursor - m_cursor % kBytesPerRow;
    const qint64 page = qint64(visibleRows()) * kBytesPerRow;
    switch (event->key()) {
    // None of the moves checks for the ends of the contents, as moveCursor clamps the position.
    case Qt::Key_Left: return moveCursor(m_cursor - 1, shift);
    case Qt::Key_Right: return moveCursor(m_cursor + 1, shift);
    case Qt::Key_Up: return moveCursor(m_cursor - kBytesPerRow, shift);
    case Qt::Key_Down: return moveCursor(m_cursor + kBytesPerRow, shift);
    case Qt::Key_PageUp: return moveCursor(m_cursor - page, shift);
    case Qt::Key_PageDown: return moveCursor(m_cursor + page, shift);
    case Qt::Key_Home: return moveCursor(control ? 0 : rowStart, shift);
    case Qt::Key_End:
        // Extending takes in the row's last byte; moving stops on it.
        return moveCursor(control ? size() : rowStart + kBytesPerRow - (shift ? 0 : 1), shift);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return setActivePane(m_pane == Pane::Hex ? Pane::Characters : Pane::Hex);
    case Qt::Key_Insert:
        if (event->modifiers() == Qt::NoModifier)
            return setOverwriteMode(!m_overwrite);
        break;
    case Qt::Key_Delete: return deleteKey(false);
    case Qt::Key_Backspace: return deleteKey(true);
    default: break;
    }

    const QString typed = event->text();
    // Control and Alt combinations are left out so that commands do not end up as bytes.
    if (typed.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = typed.at(0);
        if (m_pane == Pane::Hex) {
            // Other characters in the hex pane do nothing to the bytes and go on to the base
            // class.
            const int digit = hexDigitValue(c);
            if (digit >= 0)
                return typeHexDigit(digit);
        } else if (c.unicode() < 0x100 && c.isPrint()) {
            return typeByte(uchar(c.unicode()));
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// A plain press sets the caret and remembers the byte as the origin of a drag. A press with Shift
// extends the selection from the existing anchor instead.
void HexEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const Hit hit = hitTest(event->position().toPoint());
    m_pane = hit.pane;
    m_dragging = true;
    m_dragMoved = false;
    if (event->modifiers() & Qt::ShiftModifier) {
        // Marks a drag that extends from the anchor; mouseMoveEvent tests for the negative value.
        m_dragOrigin = -1;
        extendTo(m_anchor, hit.byte);
        return;
    }
    m_dragOrigin = hit.byte;
    moveCursor(hit.byte, false);
    // Set after moveCursor, which puts the half back to 0.
    m_nibble = hit.pane == Pane::Hex ? hit.nibble : 0;
    viewport()->update();
}

void HexEditor::mouseMoveEvent(QMouseEvent* event)
{
    // With empty contents, size() - 1 below would not be a valid byte.
    if (!m_dragging || !(event->buttons() & Qt::LeftButton) || size() == 0)
        return;
    const QPoint point = event->position().toPoint();
    // Dragging past the top or bottom edge scrolls a row per move.
    if (point.y() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    else if (point.y() >= viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
    const qint64 byte = std::min(hitTest(point).byte, size() - 1);
    if (m_dragOrigin < 0)
        return extendTo(m_anchor, byte);
    // Small movements on the pressed byte select nothing. Once the drag has left that byte, coming
    // back to it selects it.
    if (byte == m_dragOrigin && !m_dragMoved)
        return;
    m_dragMoved = true;
    // The byte pressed on stays selected whichever way the drag goes.
    if (byte >= m_dragOrigin) {
        // The anchor goes to the far side of the pressed byte. Pressed on 10 and dragged to 12,
        // anchor 10 and caret 13 select 10 to 12; dragged to 7, anchor 11 and caret 7 select 7 to
        // 10.
        m_anchor = m_dragOrigin;
        moveCursor(byte + 1, true);
    } else {
        m_anchor = std::min(m_dragOrigin + 1, size());
        moveCursor(byte, true);
    }
}

void HexEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void HexEditor::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The caret looks different with and without focus.
    viewport()->update();
}

void HexEditor::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Caret and editing ----------------------------------------------------------

void HexEditor::moveCursor(qint64 position, bool extend)
{
    // Common path for moving the caret, by key, mouse or call. Without extend the anchor follows
    // and the selection goes. A move also ends a half-typed byte and the current run of typing, so
    // later input becomes an undo step of its own.
    const qint64 oldCursor = m_cursor;
    const qint64 oldAnchor = m_anchor;
    m_cursor = std::clamp<qint64>(position, 0, size());
    if (!extend)
        m_anchor = m_cursor;
    m_nibble = 0;
    m_buffer.breakMerge();
    ensureCursorVisible();
    viewport()->update();
    emitCaretSignals(oldCursor, oldAnchor);
}

// Selects from the anchor up to and including the given byte. From anchor 5, byte 8 puts the caret
// at 9 and selects 5 to 8; byte 3 puts it at 3 and selects 3 and 4.
void HexEditor::extendTo(qint64 anchor, qint64 byte)
{
    m_anchor = anchor;
    moveCursor(byte >= anchor ? std::min(byte + 1, size()) : byte, true);
}

// Frame for changes to the bytes. The callback alters the buffer, the caret and m_nibble; this
// function then clamps, scrolls, repaints and emits contentsChanged, modificationChanged and the
// caret signals in that order. contentsChanged is sent without a comparison, so callers return
// beforehand when there is nothing to change.
template <class F> void HexEditor::edit(F&& change)
{
    const bool wasModified = isModified();
    const qint64 oldCursor = m_cursor;
    const qint64 oldAnchor = m_anchor;
    change();
    m_cursor = std::clamp<qint64>(m_cursor, 0, size());
    m_anchor = std::clamp<qint64>(m_anchor, 0, size());
    ensureCursorVisible();
    viewport()->update();
    emit contentsChanged();
    if (wasModified != isModified())
        emit modificationChanged(isModified());
    emitCaretSignals(oldCursor, oldAnchor);
}

// A byte is typed in two steps, high digit first. Typing 4 and then 1 in insert mode inserts 0x40
// with the caret still on it, then turns it into 0x41 and moves on.
void HexEditor::typeHexDigit(int digit)
{
    edit([&] {
        if (hasSelection()) {
            const qint64 start = selectionStart();
            // Insert mode replaces the whole selection with one new byte. Overwrite mode only
            // drops the selection and goes on below with the byte at its start.
            if (!m_overwrite) {
                m_buffer.breakMerge();
                m_buffer.replace(start, selectionLength(), QByteArray(1, char(digit << 4)),
                    HexBuffer::Merge::Typing);
                m_cursor = m_anchor = start;
                m_nibble = 1;
                return;
            }
            m_buffer.breakMerge();
            m_cursor = m_anchor = start;
            m_nibble = 0;
        }
        const qint64 p = m_cursor;
        if (m_nibble == 0) {
            // At the end there is nothing to overwrite, so a byte is added in either mode.
            // Otherwise the low digit is kept: 5 typed on 0xAB gives 0x5B.
            if (m_overwrite && p < size()) {
                const char b = char((m_buffer.at(p) & 0x0F) | (digit << 4));
                m_buffer.replace(p, 1, QByteArray(1, b), HexBuffer::Merge::Typing);
            } else {
                m_buffer.insert(p, QByteArray(1, char(digit << 4)), HexBuffer::Merge::Typing);
            }
            m_nibble = 1;
        } else {
            // The caret is on an existing byte here, since m_nibble becomes 1 only after a high
            // digit was stored at this position or by a click on a byte. The high digit is kept: C
            // typed on 0x5B gives 0x5C.
            const char b = char((m_buffer.at(p) & 0xF0) | digit);
            m_buffer.replace(p, 1, QByteArray(1, b), HexBuffer::Merge::Typing);
            m_nibble = 0;
            m_cursor = m_anchor = p + 1;
        }
    });
}

void HexEditor::typeByte(uchar byte)
{
    edit([&] {
        const QByteArray one(1, char(byte));
        m_nibble = 0;
        if (hasSelection()) {
            const qint64 start = selectionStart();
            m_buffer.breakMerge();
            // Overwrite mode changes only the first selected byte and leaves the rest, so the size
            // stays the same; insert mode replaces them all with this one.
            if (m_overwrite)
                m_buffer.replace(start, 1, one, HexBuffer::Merge::Typing);
            else
                m_buffer.replace(start, selectionLength(), one, HexBuffer::Merge::Typing);
            m_cursor = m_anchor = start + 1;
            return;
        }
        const qint64 p = m_cursor;
        if (m_overwrite && p < size())
            m_buffer.replace(p, 1, one, HexBuffer::Merge::Typing);
        else
            m_buffer.insert(p, one, HexBuffer::Merge::Typing);
        m_cursor = m_anchor = p + 1;
    });
}

// Delete removes the byte at the caret and Backspace the one before it. A selection comes first
// and is removed whole by either key.
void HexEditor::deleteKey(bool backwards)
{
    if (hasSelection())
        return deleteSelection();
    const qint64 p = m_cursor;
    if (backwards && m_nibble == 1) {
        // Half a byte typed: step back to its high digit; the byte stays.
        m_nibble = 0;
        viewport()->update();
        return;
    }
    // Nothing lies before the start or after the end; returning before edit() avoids announcing a
    // change.
    if (backwards ? p == 0 : p >= size())
        return;
    edit([&] {
        const qint64 at = backwards ? p - 1 : p;
        // Marked as deleting rather than typing, so the buffer can tell the two kinds of run apart
        // when it merges steps.
        m_buffer.remove(at, 1, HexBuffer::Merge::Deleting);
        m_cursor = m_anchor = at;
        m_nibble = 0;
    });
}

// Compares the state before an action with the present one. A caret moving from 5 to 6 without a
// selection changes only the position, as two empty selections count as equal. If caret and anchor
// swap ends, the range is the same and selectionChanged is not sent.
void HexEditor::emitCaretSignals(qint64 oldCursor, qint64 oldAnchor)
{
    if (oldCursor != m_cursor)
        emit cursorPositionChanged(m_cursor);
    const qint64 oldStart = std::min(oldCursor, oldAnchor);
    const qint64 oldLength = std::abs(oldCursor - oldAnchor);
    if ((oldLength != 0 || selectionLength() != 0) &&
        (oldStart != selectionStart() || oldLength != selectionLength()))
        emit selectionChanged();
}

#pragma once
#include <core/editors/hexbuffer.h>

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QRawFont>
#include <QRect>

#include <algorithm>
#include <cstdlib>

class QMimeData;
class QPainter;

// The binary document editor: addresses, hexadecimal bytes and their
// characters, sixteen bytes to a row. Hex digits typed in the byte pane
// overwrite (or, in insert mode, insert) one nibble at a time; characters
// typed in the character pane do the same with whole bytes. Only the rows
// in view are painted, so the size of the document does not matter to
// drawing.
class HexEditor : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class Pane { Hex, Characters };
    static constexpr int kBytesPerRow = 16;
    // The clipboard flavour that carries bytes unchanged between hex windows.
    static constexpr const char* kBytesMimeType = "application/octet-stream";

    explicit HexEditor(QWidget* parent = nullptr);

    // Loading empties the undo history, clears the modify flag and puts the
    // caret at position 0 with nothing selected.
    void setBytes(QByteArray bytes);
    QByteArray bytes() const { return m_buffer.bytes(); }
    qint64 size() const { return m_buffer.size(); }
    const HexBuffer& buffer() const { return m_buffer; }

    // Bytes and characters use the first font, the address column the second.
    void setFonts(const QFont& bytesFont, const QFont& addressFont);
    QFont bytesFont() const { return m_bytesFont; }
    QFont addressFont() const { return m_addressFont; }

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }

    // The caret is a position between bytes, 0 to size().
    qint64 cursorPosition() const { return m_cursor; }
    void setCursorPosition(qint64 position);
    Pane activePane() const { return m_pane; }
    void setActivePane(Pane pane);

    // Selects [start, start + length), clamped to the bytes; a negative length
    // selects to the end. The caret goes to the end of the range, which is
    // scrolled into view.
    void setSelection(qint64 start, qint64 length);
    qint64 selectionStart() const { return std::min(m_anchor, m_cursor); }
    qint64 selectionLength() const { return std::abs(m_cursor - m_anchor); }
    bool hasSelection() const { return m_cursor != m_anchor; }
    QByteArray selectedBytes() const;
    void selectAll();

    // Overwrite mode (the default) types over bytes; insert mode inserts.
    bool overwriteMode() const { return m_overwrite; }
    void setOverwriteMode(bool overwrite);

    void cut();
    void copy();
    // Inserts the clipboard's bytes in place of the selection.
    void paste();
    // Removes the selected bytes; nothing when nothing is selected.
    void deleteSelection();
    // One undo step; the caret ends after the new bytes, nothing selected.
    void replaceSelection(QByteArrayView bytes);

    void undo();
    void redo();
    bool canUndo() const { return m_buffer.canUndo(); }
    bool canRedo() const { return m_buffer.canRedo(); }
    void emptyUndoBuffer() { m_buffer.emptyUndoBuffer(); }
    // Every edit between these calls undoes as one step (a Replace All).
    void beginUndoStep() { m_buffer.beginUndoStep(); }
    void endUndoStep() { m_buffer.endUndoStep(); }

    bool isModified() const { return m_buffer.isModified(); }
    void setModified(bool modified);

    // See HexBuffer::find; this only searches, the caller selects the match.
    qint64 find(QByteArrayView pattern, qint64 from, bool forward = true,
        Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return m_buffer.find(pattern, from, forward, cs);
    }

    // Where the byte at position shows in the viewport, in the given pane
    // (it may lie outside the visible part).
    QRect byteRect(qint64 position, Pane pane) const;

    // Scrolls the caret's row into view, or into the middle of the view.
    void ensureCursorVisible(bool centre = false);

    // The bytes a paste would insert: the raw flavour when present, else hex
    // digit pairs typed as text (byte pane only), else the text's bytes.
    QByteArray bytesFromMimeData(const QMimeData* mime) const;

signals:
    void contentsChanged();
    void modificationChanged(bool modified);
    void selectionChanged();
    void cursorPositionChanged(qint64 position);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Hit {
        Pane pane;
        qint64 byte; // the byte under the point, 0 to size() (size() past the end)
        int nibble;
    };

    void updateMetrics();
    void updateScrollBars();
    int addressDigits() const;
    int byteX(int column) const; // left of the byte's first digit, content coordinates
    int charX(int column) const;
    int contentWidth() const;
    int visibleRows() const;
    Hit hitTest(const QPoint& point) const;
    void paintRow(QPainter& painter, qint64 row, int y, const QColor* colors) const;

    void moveCursor(qint64 position, bool extend);
    void extendTo(qint64 anchor, qint64 byte);
    void typeHexDigit(int digit);
    void typeByte(uchar byte);
    void deleteKey(bool backwards);
    // Runs one edit and brings caret, scroll range, signals and view up to date.
    template <class F> void edit(F&& change);
    void emitCaretSignals(qint64 oldCursor, qint64 oldAnchor);

    HexBuffer m_buffer;
    QFont m_bytesFont;
    QFont m_addressFont;
    QColor m_background;
    qint64 m_cursor = 0;
    qint64 m_anchor = 0;
    int m_nibble = 0; // 1 after the high digit of the caret's byte was typed
    Pane m_pane = Pane::Hex;
    bool m_overwrite = true;
    bool m_dragging = false;
    bool m_dragMoved = false;
    qint64 m_dragOrigin = 0;

    // Layout, from the fonts.
    int m_rowHeight = 1;
    int m_ascent = 0;
    int m_digitWidth = 1; // one hex digit in the bytes font
    int m_charWidth = 1; // one cell of the character pane
    int m_addressDigitWidth = 1;
    int m_addressDigits = 4;

    // Glyphs of the printable ASCII characters, looked up once per font so
    // that painting places glyphs on the cell grid without laying out text.
    // Empty when the font lacks one of them; cells are then drawn as text.
    struct Glyphs {
        QRawFont font;
        QList<quint32> indexes; // for 0x20 to 0x7E
    };
    static Glyphs glyphsFor(const QFont& font);
    Glyphs m_byteGlyphs;
    Glyphs m_addressGlyphs;
};

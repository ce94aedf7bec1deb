/*
 * Adapts a text editor, a hex editor and an item grid to the one SearchTarget interface, so that
 * search code can work with positions without knowing what it searches. A position is a place in
 * the text, a byte, or a cell number counted row by row. The targets refer to their views without
 * owning them, so a target must not outlive the view it was made for. searchTargetFor leaves the
 * choice of target to the window's handler.
 */
#include <app/documents/documentkindhandler.h>
#include <app/editors/searchtargets.h>

#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/hexeditor.h>
#include <core/editors/bytesearch.h>
#include <core/text/keyvaluetokens.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>

#include <algorithm>
#include <climits>

namespace {

// The interface counts in qint64, the editor in int. Values outside the range are pinned to the
// nearer end, so -1 becomes 0 and anything above INT_MAX becomes INT_MAX instead of wrapping
// round.
int toPosition(qint64 position)
{
    return int(std::clamp<qint64>(position, 0, INT_MAX));
}

class EditorTarget : public SearchTarget {
public:
    explicit EditorTarget(EditorControl& editor) : m_editor(editor) { }

    qint64 length() const override { return m_editor.textLength(); }
    qint64 selectionStart() const override { return m_editor.selectionStartPosition(); }
    qint64 selectionEnd() const override { return m_editor.selectionEndPosition(); }

    TextRange find(const QByteArray& what, qint64 from, qint64 to, int flags) override
    {
        int end = 0;
        // A negative start means no match; end is then left out of the result and a default
        // TextRange is returned.
        const int start = m_editor.findBytes(what, toPosition(from), toPosition(to), flags, &end);
        return start < 0 ? TextRange() : TextRange{start, end};
    }

    void select(qint64 start, qint64 end) override
    {
        m_editor.setSelectionRange(toPosition(start), toPosition(end));
    }

    void showMatch(qint64 start, qint64 end) override
    {
        // The selection comes first because both calls after it work from the caret.
        select(start, end);
        m_editor.centreCaretLine();
        m_editor.scrollCaretIntoView();
    }

    bool isReadOnly() const override { return m_editor.isReadOnly(); }

    void replaceSelection(const QByteArray& with) override { m_editor.replaceSelectionBytes(with); }

    void replaceRanges(const QList<TextRange>& ranges, const QByteArray& with) override
    {
        using Sci = QsciScintillaBase;
        if (ranges.isEmpty() || m_editor.isReadOnly())
            return;
        // Going from the last to the first leaves the positions still to come
        // where they were found; each replacement moves the engine's gap
        // buffer only as far as the previous one, so the whole run costs
        // time in proportion to the text and the number of matches.
        m_editor.beginUndoAction();
        // This relies on ranges in ascending order that do not overlap. With matches at 2 to 4 and
        // 10 to 12 and a replacement of five bytes, doing 10 first leaves 2 to 4 valid; the other
        // way round the second match would have moved to 13.
        for (qsizetype i = ranges.size() - 1; i >= 0; --i) {
            m_editor.SendScintilla(
                Sci::SCI_SETTARGETRANGE, toPosition(ranges[i].start), toPosition(ranges[i].end));
            // The length is passed explicitly, so the replacement may contain zero bytes, and an
            // empty one simply deletes the match.
            m_editor.SendScintilla(
                Sci::SCI_REPLACETARGET, uintptr_t(with.size()), with.constData());
        }
        m_editor.endUndoAction();
    }

private:
    EditorControl& m_editor;
};

class HexTarget : public SearchTarget {
public:
    explicit HexTarget(HexEditor& hex) : m_hex(hex) { }

    qint64 length() const override { return m_hex.size(); }
    qint64 selectionStart() const override { return m_hex.selectionStart(); }
    qint64 selectionEnd() const override
    {
        return m_hex.selectionStart() + m_hex.selectionLength();
    }

    TextRange find(const QByteArray& what, qint64 from, qint64 to, int flags) override
    {
        return findInBytes(m_hex.buffer().view(), what, from, to, flags);
    }

    // The hex editor wants a length where the interface gives an end. An end before start would
    // make the length negative, which setSelection takes as "to the end of the bytes".
    void select(qint64 start, qint64 end) override { m_hex.setSelection(start, end - start); }

    void showMatch(qint64 start, qint64 end) override
    {
        select(start, end);
        m_hex.ensureCursorVisible(true);
    }

    bool isReadOnly() const override { return false; }

    void replaceSelection(const QByteArray& with) override { m_hex.replaceSelection(with); }

    void replaceRanges(const QList<TextRange>& ranges, const QByteArray& with) override
    {
        if (ranges.isEmpty())
            return;
        // The bytes have no lines or marks to keep, so the stretch from the
        // first match to the end of the last is built once and put in its place.
        const qint64 start = ranges.constFirst().start;
        const qint64 end = ranges.constLast().end;
        // The slice begins at document position start, which is passed along because the ranges
        // count from the beginning of the document. Matches at 100 to 102 and 200 to 202 give a
        // slice of 102 bytes. The result is built before the edit, while the view still shows the
        // old bytes.
        const QByteArray spliced =
            spliceRanges(m_hex.buffer().view().sliced(start, end - start), start, ranges, with);
        m_hex.beginUndoStep();
        m_hex.setSelection(start, end - start);
        m_hex.replaceSelection(spliced);
        m_hex.endUndoStep();
    }

private:
    HexEditor& m_hex;
};

// Numbers the cells row by row: with 4 columns, row 2, column 1 is cell 2 * 4 + 1 = 9, and indexOf
// turns 9 back into that row and column. The model is fetched once, at construction, so a later
// change of the view's model is not followed. Without a model length() is 0, and find, select and
// showMatch have no effect.
class GridTarget : public SearchTarget {
public:
    explicit GridTarget(QAbstractItemView& grid) : m_grid(grid), m_model(grid.model()) { }

    qint64 length() const override { return m_model ? qint64(m_model->rowCount()) * columns() : 0; }

    qint64 selectionStart() const override
    {
        const QModelIndex current = m_grid.currentIndex();
        return current.isValid() ? qint64(current.row()) * columns() + current.column() : 0;
    }
    // The current cell counts as a selection one position long; with no current cell the range is
    // empty, 0 to 0.
    qint64 selectionEnd() const override
    {
        return m_grid.currentIndex().isValid() ? selectionStart() + 1 : selectionStart();
    }

    // A from above to searches backwards, beginning with the cell before from: 5 to 2 tries cells
    // 4, 3, 2, while 2 to 5 tries 2, 3, 4. A match is reported as the whole cell, wherever in its
    // text the bytes were found.
    TextRange find(const QByteArray& what, qint64 from, qint64 to, int flags) override
    {
        const qint64 cells = length();
        from = std::clamp<qint64>(from, 0, cells);
        to = std::clamp<qint64>(to, 0, cells);
        if (what.isEmpty())
            return {};
        if (from <= to) {
            for (qint64 cell = from; cell < to; ++cell) {
                if (cellHolds(cell, what, flags))
                    return {cell, cell + 1};
            }
        } else {
            for (qint64 cell = from - 1; cell >= to; --cell) {
                if (cellHolds(cell, what, flags))
                    return {cell, cell + 1};
            }
        }
        return {};
    }

    void select(qint64 start, qint64) override
    {
        if (m_model && start < length())
            m_grid.setCurrentIndex(indexOf(start));
    }

    void showMatch(qint64 start, qint64 end) override
    {
        select(start, end);
        if (m_model && start < length())
            m_grid.scrollTo(indexOf(start), QAbstractItemView::PositionAtCenter);
    }

    bool isReadOnly() const override { return true; }
    void replaceSelection(const QByteArray&) override { }
    void replaceRanges(const QList<TextRange>&, const QByteArray&) override { }

private:
    // At least 1 even for a model without columns, since indexOf divides by this.
    int columns() const { return m_model ? std::max(1, m_model->columnCount()) : 1; }
    QModelIndex indexOf(qint64 cell) const
    {
        return m_model->index(int(cell / columns()), int(cell % columns()));
    }

    bool cellHolds(qint64 cell, const QByteArray& what, int flags) const
    {
        // The shown text is turned into bytes and given to the same search as the hex bytes, so
        // the flags mean the same in both.
        const QByteArray text =
            fileBytesOfText(m_model->data(indexOf(cell), Qt::DisplayRole).toString());
        return findInBytes(text, what, 0, text.size(), flags).isValid();
    }

    QAbstractItemView& m_grid;
    QAbstractItemModel* m_model;
};

} // namespace

std::unique_ptr<SearchTarget> editorSearchTarget(EditorControl& editor)
{
    return std::make_unique<EditorTarget>(editor);
}

std::unique_ptr<SearchTarget> hexSearchTarget(HexEditor& hex)
{
    return std::make_unique<HexTarget>(hex);
}

std::unique_ptr<SearchTarget> gridSearchTarget(QAbstractItemView& grid)
{
    return std::make_unique<GridTarget>(grid);
}

std::unique_ptr<SearchTarget> searchTargetFor(DocumentWindow* window)
{
    if (!window)
        return nullptr;
    return window->handler().searchTarget(*window);
}

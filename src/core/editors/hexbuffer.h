#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <Qt>

// The bytes of a binary document with undo, redo and a modify flag.
//
// Edits happen in place in one QByteArray; each undo step keeps only the
// bytes an edit removed and inserted, so a keystroke in a 16 MB ROM image
// costs at most one memmove and never a copy of the whole image.
class HexBuffer {
public:
    // How an edit joins the undo history. Consecutive edits of the same
    // typing kind that touch each other form one undo step, so undoing a
    // typed run of digits takes one step rather than one per nibble.
    enum class Merge { Separate, Typing, Deleting };

    // What an undo or redo changed: the bytes at [position, position + length)
    // are the ones it put back. position is -1 when nothing was done.
    struct Change {
        qint64 position = -1;
        qint64 length = 0;
    };

    HexBuffer() = default;
    explicit HexBuffer(QByteArray bytes);

    // Loading replaces everything: the undo history is emptied and the
    // document counts as unmodified.
    void setBytes(QByteArray bytes);
    // Shares the storage; the next edit after a caller keeps the result
    // pays one copy, so call it to save, not per keystroke.
    QByteArray bytes() const { return m_bytes; }
    QByteArrayView view() const { return m_bytes; }
    qint64 size() const { return m_bytes.size(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    uchar at(qint64 position) const { return uchar(m_bytes.at(position)); }
    QByteArray mid(qint64 position, qint64 length) const;

    // Replaces [position, position + length) by the given bytes. Returns
    // false and changes nothing when the range lies outside the buffer.
    bool replace(
        qint64 position, qint64 length, QByteArrayView with, Merge merge = Merge::Separate);
    bool insert(qint64 position, QByteArrayView bytes, Merge merge = Merge::Separate);
    bool remove(qint64 position, qint64 length, Merge merge = Merge::Separate);

    // Ends the current typing run: the next edit starts a new undo step.
    void breakMerge() { m_mergeOpen = false; }

    // Every edit between these two calls is one undo step (they nest).
    void beginUndoStep();
    void endUndoStep();
    // Undo and redo do nothing while a step is open.
    bool isInUndoStep() const { return m_stepDepth > 0; }

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    Change undo();
    Change redo();
    void emptyUndoBuffer();

    // Set by every edit; undo and redo back to the state last marked
    // unmodified clear it again.
    bool isModified() const { return m_forcedModified || m_done != m_cleanPoint; }
    void setModified(bool modified);

    // The position of a match of pattern, or -1. Forward: the first match
    // starting at or after from. Backward: the last match lying wholly before
    // from, so that a repeated backward search from a match's start finds the
    // one before it. Case-blind compares only the ASCII letters without case;
    // other byte values always compare exactly.
    qint64 find(QByteArrayView pattern, qint64 from, bool forward = true,
        Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

private:
    // One edit: at position, the bytes `before` were replaced by `after`.
    struct Record {
        qint64 position;
        QByteArray before;
        QByteArray after;
    };
    using Step = QList<Record>;

    void apply(qint64 position, qint64 removeLength, QByteArrayView insert);
    void record(qint64 position, QByteArray before, const QByteArray& after, Merge merge);
    static bool tryMerge(
        Record& top, qint64 position, const QByteArray& before, const QByteArray& after);

    QByteArray m_bytes;
    QList<Step> m_steps;
    qsizetype m_done = 0; // steps [0, m_done) are applied, the rest can be redone
    qsizetype m_cleanPoint = 0; // m_done at the last unmodified state, -1 when unreachable
    bool m_forcedModified = false;
    bool m_mergeOpen = false;
    Merge m_lastMerge = Merge::Separate;
    int m_stepDepth = 0;
    bool m_stepOpen = false; // the outermost begin/end pair has started its step
};

/*
 * Changes a byte array in place and keeps what each edit removed and inserted, so that it can be
 * taken back. Inserting and removing are both replacements: replace checks the range, record
 * stores the edit or merges it into the last step, and apply changes the bytes; undo and redo run
 * apply on the stored records. m_done separates applied steps from those that can be redone, and
 * comparing it with m_cleanPoint tells whether the document is modified.
 */
#include <core/editors/bytesearch.h>
#include <core/editors/hexbuffer.h>

#include <algorithm>
#include <cstring>

HexBuffer::HexBuffer(QByteArray bytes) : m_bytes(std::move(bytes)) { }

void HexBuffer::setBytes(QByteArray bytes)
{
    m_bytes = std::move(bytes);
    m_steps.clear();
    m_done = 0;
    m_cleanPoint = 0;
    m_forcedModified = false;
    m_mergeOpen = false;
    // The nesting depth is kept: when loading happens inside an open pair, the next edit must
    // start a new step, as the old one is gone.
    m_stepOpen = false;
}

QByteArray HexBuffer::mid(qint64 position, qint64 length) const
{
    if (position < 0 || length <= 0 || position >= size())
        return {};
    return m_bytes.mid(position, std::min(length, size() - position));
}

bool HexBuffer::replace(qint64 position, qint64 length, QByteArrayView with, Merge merge)
{
    // Comparing with size() - position avoids the overflow that position + length could run into.
    if (position < 0 || length < 0 || position > size() || length > size() - position)
        return false;
    if (length == 0 && with.isEmpty())
        return true;
    // Copied first: `with` may point into the buffer that is about to move.
    const QByteArray after = with.toByteArray();
    // The removed bytes have to be read before apply overwrites them.
    record(position, m_bytes.mid(position, length), after, merge);
    apply(position, length, after);
    return true;
}

bool HexBuffer::insert(qint64 position, QByteArrayView bytes, Merge merge)
{
    return replace(position, 0, bytes, merge);
}

bool HexBuffer::remove(qint64 position, qint64 length, Merge merge)
{
    return replace(position, length, {}, merge);
}

// Overwrites the part both lengths share, then inserts or removes only the difference: 4 bytes
// replaced by 6 are 4 overwritten and 2 inserted at position + 4.
void HexBuffer::apply(qint64 position, qint64 removeLength, QByteArrayView insert)
{
    // Each branch moves the tail of the buffer at most once.
    const qint64 common = std::min<qint64>(removeLength, insert.size());
    if (common > 0)
        std::memcpy(m_bytes.data() + position, insert.data(), size_t(common));
    if (insert.size() > common)
        m_bytes.insert(position + common, insert.sliced(common));
    else if (removeLength > common)
        m_bytes.remove(position + common, removeLength - common);
}

void HexBuffer::record(qint64 position, QByteArray before, const QByteArray& after, Merge merge)
{
    // A new edit discards the steps that could be redone. If the clean state was among them it is
    // unreachable: saved at 5, undone to 3, two new edits would bring m_done back to 5 and wrongly
    // look unmodified.
    if (m_done < m_steps.size()) {
        m_steps.resize(m_done);
        if (m_cleanPoint > m_done)
            m_cleanPoint = -1;
    }

    if (m_stepDepth > 0) {
        // The step is added with its first edit, so a begin/end pair without edits leaves no empty
        // step behind.
        if (!m_stepOpen) {
            m_steps.append(Step{});
            ++m_done;
            m_stepOpen = true;
        } else if (m_cleanPoint == m_done) {
            // Saved in the middle of a grouped edit: that state is left for good.
            m_cleanPoint = -1;
        }
        m_steps.last().append(Record{position, std::move(before), after});
        return;
    }

    const bool mayMerge = merge != Merge::Separate && m_mergeOpen && merge == m_lastMerge &&
        m_done > 0 && m_steps[m_done - 1].size() == 1;
    if (!(mayMerge && tryMerge(m_steps[m_done - 1].first(), position, before, after))) {
        m_steps.append(Step{Record{position, std::move(before), after}});
        ++m_done;
    }
    m_mergeOpen = merge != Merge::Separate;
    m_lastMerge = merge;
}

bool HexBuffer::tryMerge(
    Record& top, qint64 position, const QByteArray& before, const QByteArray& after)
{
    // top turned top.before into top.after at top.position; the new edit is
    // in the coordinates of the state after top.
    const qint64 start = top.position;
    const qint64 end = start + top.after.size();
    const qint64 length = before.size();
    // Only top.after changes here; the replaced bytes were inserted by top itself, so undo need
    // not restore them. Typing at the end of a run also lands here, with length 0.
    if (position >= start && position + length <= end) {
        top.after.replace(position - start, length, after);
        return true;
    }
    // Deleting backwards: a removal at 9 followed by one at 8 becomes a single removal at 8 of
    // both bytes.
    if (position + length == start) {
        top.position = position;
        top.before.prepend(before);
        top.after.prepend(after);
        return true;
    }
    // Deleting forwards, or overwriting onwards: the new edit begins where the inserted bytes of
    // top end.
    if (position == end) {
        top.before.append(before);
        top.after.append(after);
        return true;
    }
    return false;
}

void HexBuffer::beginUndoStep()
{
    if (m_stepDepth++ == 0) {
        m_stepOpen = false;
        m_mergeOpen = false;
    }
}

void HexBuffer::endUndoStep()
{
    if (m_stepDepth > 0 && --m_stepDepth == 0) {
        m_stepOpen = false;
        m_mergeOpen = false;
    }
}

HexBuffer::Change HexBuffer::undo()
{
    if (!canUndo() || m_stepDepth > 0)
        return {};
    m_mergeOpen = false;
    const Step& step = m_steps[--m_done];
    // Backwards, because each record's position counts in the text the records before it had left.
    for (auto record = step.crbegin(); record != step.crend(); ++record)
        apply(record->position, record->after.size(), record->before);
    return {step.first().position, step.first().before.size()};
}

HexBuffer::Change HexBuffer::redo()
{
    if (!canRedo() || m_stepDepth > 0)
        return {};
    m_mergeOpen = false;
    const Step& step = m_steps[m_done++];
    for (const Record& record : step)
        apply(record.position, record.before.size(), record.after);
    return {step.first().position, step.first().after.size()};
}

void HexBuffer::emptyUndoBuffer()
{
    // Read before the reset below, which makes m_done equal m_cleanPoint and would lose the
    // modified state.
    m_forcedModified = isModified();
    m_steps.clear();
    m_done = 0;
    m_cleanPoint = 0;
    m_mergeOpen = false;
    m_stepOpen = false;
}

// Setting true leaves the clean point alone but forces the flag, so undoing back to that point no
// longer clears it.
void HexBuffer::setModified(bool modified)
{
    m_forcedModified = modified;
    if (!modified)
        m_cleanPoint = m_done;
    // A save ends the typing run, so that the saved state stays an undo point.
    m_mergeOpen = false;
}

qint64 HexBuffer::find(
    QByteArrayView pattern, qint64 from, bool forward, Qt::CaseSensitivity cs) const
{
    const qint64 total = size();
    from = std::clamp<qint64>(from, 0, total);
    const int flags = cs == Qt::CaseSensitive ? SearchTarget::kMatchCase : 0;
    // Backward from 0 becomes the empty range 0 to 0, which finds nothing.
    return findInBytes(m_bytes, pattern, from, forward ? total : 0, flags).start;
}

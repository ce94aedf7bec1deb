#include <app/editors/editorcontrol.h>

#include <app/editors/asmlexer.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <set>

using Sci = QsciScintillaBase;

namespace {

// Marker numbers: the mark kinds are markers 1 to 15 themselves; highlight
// value v is marker 15 + v; the divider lines are an invisible marker, so
// that they move with their lines.
constexpr int kMarkMask = 0xFFFE;
constexpr int kFirstHighlightMarker = 16;
constexpr int kDividerMarker = 24;
constexpr int kFoldingMarks = (1 << EditorControl::kUnfoldedBlockMark) |
    (1 << EditorControl::kFoldedBlockMark) | (1 << EditorControl::kFurtherFoldedMark);

constexpr int kLineNumberMargin = 0;
// Room beside the widest line number, as the engine leaves at its sides.
constexpr int kLineNumberPadding = 8;
constexpr int kMarkMargin = 1;
constexpr int kUnusedMargin = 2;
constexpr int kMarkMarginWidth = 16;

// Only the first part of a line decides what it opens or ends.
constexpr int kLineHeadLength = 4096;

constexpr unsigned kNotifiedChanges = Sci::SC_MOD_CHANGEFOLD | Sci::SC_MOD_CHANGEMARKER |
    Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE;

const QColor kHighlightColours[EditorControl::kMaxHighlight] = {
    QColor(0xFF, 0xFF, 0xA0),
    QColor(0xC0, 0xFF, 0xC0),
    QColor(0xC0, 0xE0, 0xFF),
    QColor(0xFF, 0xD8, 0xA0),
    QColor(0xFF, 0xB8, 0xB8), // 5: an error line
    QColor(0xE0, 0xC8, 0xFF),
    QColor(0xD8, 0xD8, 0xD8),
    QColor(0xA0, 0xF0, 0xF0),
};

// Qt creates an accessibility interface for every widget shown, whether or
// not an assistive tool listens, and the engine's interface then counts the
// characters from the start of the text to the caret after every caret move:
// at the end of a large document each key costs tens of milliseconds. While
// no assistive tool is active the editor is described by a plain interface;
// when one becomes active those are dropped, so that it gets the engine's
// full text interface.
class QuietEditorAccessible : public QAccessibleWidget {
public:
    explicit QuietEditorAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::EditableText)
    {
        live().insert(this);
    }
    ~QuietEditorAccessible() override { live().erase(this); }

    static std::set<QuietEditorAccessible*>& live()
    {
        static std::set<QuietEditorAccessible*> interfaces;
        return interfaces;
    }
};

// Whether an assistive tool said it is listening, as far as it has told.
bool& assistiveToolActive()
{
    static bool active = false;
    return active;
}

class AccessibilityWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        assistiveToolActive() = active;
        if (!active)
            return;
        const std::set<QuietEditorAccessible*> quiet = QuietEditorAccessible::live();
        for (QuietEditorAccessible* iface : quiet)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    }
};

QAccessibleInterface* quietEditorAccessible(const QString& className, QObject* object)
{
    if (QAccessible::isActive() || assistiveToolActive() ||
        className != QLatin1String("EditorControl") || !object->isWidgetType())
        return nullptr;
    return new QuietEditorAccessible(static_cast<QWidget*>(object));
}

void installQuietAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(quietEditorAccessible);
    static AccessibilityWatch watch;
    QAccessible::installActivationObserver(&watch);
}

} // namespace

QColor fromColorRef(uint32_t colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

uint32_t toColorRef(const QColor& colour)
{
    return uint32_t(colour.red()) | (uint32_t(colour.green()) << 8) |
        (uint32_t(colour.blue()) << 16);
}

// Programmatic loading and appending work on a read-only editor, as they do
// on the controls the windows were written for; only the user is kept out.
class EditorControl::ReadOnlyLift {
public:
    explicit ReadOnlyLift(EditorControl& editor)
        : m_editor(editor), m_wasReadOnly(editor.send(Sci::SCI_GETREADONLY) != 0)
    {
        if (m_wasReadOnly)
            m_editor.send(Sci::SCI_SETREADONLY, 0);
    }
    ~ReadOnlyLift()
    {
        if (m_wasReadOnly)
            m_editor.send(Sci::SCI_SETREADONLY, 1);
    }
    ReadOnlyLift(const ReadOnlyLift&) = delete;
    ReadOnlyLift& operator=(const ReadOnlyLift&) = delete;

private:
    EditorControl& m_editor;
    bool m_wasReadOnly;
};

EditorControl::EditorControl(QWidget* parent) : QsciScintilla(parent)
{
    installQuietAccessibility();
    m_lexer = new AsmLexer(this);
    setLexer(m_lexer);
    setDocumentDefaults();
    send(Sci::SCI_SETMODEVENTMASK, kNotifiedChanges);
    // Pasted bytes stay as they are, line ends included.
    send(Sci::SCI_SETPASTECONVERTENDINGS, 0);

    // Every mark kind gets a look; those not in the table are grey rectangles.
    struct MarkLook {
        int kind;
        int symbol;
        QRgb back;
        QRgb fore;
    };
    static constexpr QRgb kFoldGrey = 0x505050;
    static constexpr MarkLook kLooks[] = {
        {kUnfoldedBlockMark, Sci::SC_MARK_BOXMINUS, kFoldGrey, 0xFFFFFF},
        {kFoldedBlockMark, Sci::SC_MARK_BOXPLUS, kFoldGrey, 0xFFFFFF},
        {kFurtherFoldedMark, Sci::SC_MARK_CIRCLEPLUS, kFoldGrey, 0xFFFFFF},
        {kBookmark, Sci::SC_MARK_BOOKMARK, 0x2050D0, 0x2050D0},
        {kErrorMark, Sci::SC_MARK_CIRCLE, 0xD01010, 0x800000},
        {kBreakpointMark, Sci::SC_MARK_ROUNDRECT, 0xC00040, 0x600020},
    };
    for (int kind = 1; kind <= kMaxMarkKind; ++kind) {
        MarkLook look{kind, Sci::SC_MARK_SMALLRECT, 0x606060, 0xFFFFFF};
        for (const MarkLook& listed : kLooks)
            if (listed.kind == kind)
                look = listed;
        send(Sci::SCI_MARKERDEFINE, kind, look.symbol);
        SendScintilla(Sci::SCI_MARKERSETFORE, kind, QColor(look.fore));
        SendScintilla(Sci::SCI_MARKERSETBACK, kind, QColor(look.back));
    }
    for (int value = 1; value <= kMaxHighlight; ++value) {
        send(Sci::SCI_MARKERDEFINE, kFirstHighlightMarker + value - 1, Sci::SC_MARK_BACKGROUND);
        SendScintilla(Sci::SCI_MARKERSETBACK, kFirstHighlightMarker + value - 1,
            kHighlightColours[value - 1]);
    }
    send(Sci::SCI_MARKERDEFINE, kDividerMarker, Sci::SC_MARK_EMPTY);

    const QPalette palette = this->palette();
    m_colours.background = Qt::white;
    m_colours.text = Qt::black;
    m_colours.selectionBackground = palette.color(QPalette::Highlight);
    m_colours.selectionText = palette.color(QPalette::HighlightedText);
    m_colours.comment = QColor(0x80, 0x80, 0x80);
    m_colours.number = Qt::black;
    m_colours.lineNumbers = QColor(0x40, 0x40, 0x40);
    m_colours.lineNumbersBackground = QColor(0xE4, 0xE4, 0xE4);
    setColours(m_colours);
    setEditorFont(defaultEditorFont());
    applyMarginLayout();

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
        [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
            if (type & Sci::SC_MOD_BEFOREDELETE)
                dropMarksOfRemovedLines(position, length);
            if (type & (Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE)) {
                m_textChanged = true;
                emit textChanging();
            }
        });
    // The engine reports at paint time; the report is sent once painting is
    // over, so that what it sets off (marks, hidden lines) happens outside it.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        updateLineNumberWidth();
        if (!(updated & Sci::SC_UPDATE_SELECTION) && !m_textChanged)
            return;
        QMetaObject::invokeMethod(
            this, [this] { reportSelectionChange(); }, Qt::QueuedConnection);
    });
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTLEFT, this, &EditorControl::notifyModifyFlag);
    connect(this, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, &EditorControl::notifyModifyFlag);
    connect(this, &QsciScintilla::marginClicked, this, &EditorControl::onMarginClicked);
}

EditorControl::~EditorControl() = default;

long EditorControl::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return SendScintilla(message, wParam, lParam);
}

// --- text ---

void EditorControl::setBytes(const QByteArray& bytes)
{
    {
        ReadOnlyLift lift(*this);
        send(Sci::SCI_SETUNDOCOLLECTION, 0);
        send(Sci::SCI_CLEARALL);
        send(Sci::SCI_MARKERDELETEALL, (unsigned long)-1);
        if (!bytes.isEmpty()) {
            // Room to type in from the start: loaded whole, the text would
            // leave a few bytes of room, and a keystroke soon after would
            // copy the whole text (and its styles) into a larger buffer. A
            // sixth more is what the engine itself grows a text by, but of a
            // big text that is megabytes twice over (text and styles) that
            // typing never fills: a quarter of a megabyte is hours of it.
            constexpr qsizetype kTypingRoom = 256 * 1024;
            send(Sci::SCI_ALLOCATE,
                (unsigned long)(bytes.size() + std::min(bytes.size() / 6, kTypingRoom)));
            SendScintilla(Sci::SCI_APPENDTEXT, uintptr_t(bytes.size()), bytes.constData());
        }
        send(Sci::SCI_SETUNDOCOLLECTION, 1);
        send(Sci::SCI_EMPTYUNDOBUFFER);
        send(Sci::SCI_SETSAVEPOINT);
        send(Sci::SCI_GOTOPOS, 0);
    }
    // A line typed later ends as the text's first line does.
    const qsizetype lf = bytes.indexOf('\n');
    const qsizetype cr = bytes.indexOf('\r');
    if (lf < 0 && cr < 0)
        setEolMode(EolWindows);
    else if (cr < 0 || (lf >= 0 && lf < cr))
        setEolMode(EolUnix);
    else
        setEolMode(cr + 1 < bytes.size() && bytes[cr + 1] == '\n' ? EolWindows : EolMac);
    m_forcedModified = false;
    m_textChanged = false;
    updateLineNumberWidth();
    notifyModifyFlag();
    emit textLoaded();
}

QByteArray EditorControl::bytes() const
{
    const int length = textLength();
    const char* text =
        static_cast<const char*>(SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    return text ? QByteArray(text, length) : QByteArray();
}

void EditorControl::appendBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    ReadOnlyLift lift(*this);
    SendScintilla(Sci::SCI_APPENDTEXT, uintptr_t(bytes.size()), bytes.constData());
    send(Sci::SCI_GOTOPOS, textLength());
    updateLineNumberWidth();
}

void EditorControl::appendOutput(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    ReadOnlyLift lift(*this);
    // Room for twice the text at a time: the engine's own growth by a sixth
    // copies a stream that keeps coming many times over. Room not yet
    // written to costs no memory.
    const long needed = long(textLength()) + long(bytes.size());
    if (needed > m_outputRoom) {
        m_outputRoom = 2 * needed;
        send(Sci::SCI_ALLOCATE, (unsigned long)m_outputRoom);
    }
    // Each piece lengthens the scroll range, and the scroll area answers
    // every range change with a queued layout of its bars: thousands of
    // layouts for one build. The bars take their new range unheard and are
    // told once whenever that decides whether they are needed.
    QScrollBar* const bars[] = {verticalScrollBar(), horizontalScrollBar()};
    bool scrolled[2];
    for (int i = 0; i < 2; ++i) {
        scrolled[i] = bars[i]->maximum() > bars[i]->minimum();
        bars[i]->blockSignals(true);
    }
    send(Sci::SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(Sci::SCI_APPENDTEXT, uintptr_t(bytes.size()), bytes.constData());
    send(Sci::SCI_SETUNDOCOLLECTION, 1);
    send(Sci::SCI_EMPTYUNDOBUFFER);
    for (int i = 0; i < 2; ++i) {
        bars[i]->blockSignals(false);
        if ((bars[i]->maximum() > bars[i]->minimum()) != scrolled[i])
            emit bars[i]->rangeChanged(bars[i]->minimum(), bars[i]->maximum());
    }
}

void EditorControl::dropStyleBytes()
{
    const long document = send(Sci::SCI_CREATEDOCUMENT, 0, Sci::SC_DOCUMENTOPTION_STYLES_NONE);
    send(Sci::SCI_SETDOCPOINTER, 0, document);
    send(Sci::SCI_RELEASEDOCUMENT, 0, document);
    setDocumentDefaults();
    m_outputRoom = 0;
}

void EditorControl::setDocumentDefaults()
{
    // Single bytes, CR LF typed, tabs of eight: what the engine keeps with
    // the text rather than with the view.
    send(Sci::SCI_SETCODEPAGE, 0);
    setEolMode(EolWindows);
    setTabWidth(8);
    setIndentationsUseTabs(true);
}

void EditorControl::showEnd()
{
    send(Sci::SCI_GOTOPOS, textLength());
}

void EditorControl::replaceSelectionBytes(const QByteArray& bytes)
{
    if (isReadOnly())
        return;
    send(Sci::SCI_BEGINUNDOACTION);
    send(Sci::SCI_TARGETFROMSELECTION);
    SendScintilla(Sci::SCI_REPLACETARGET, uintptr_t(bytes.size()), bytes.constData());
    send(Sci::SCI_GOTOPOS, send(Sci::SCI_GETTARGETEND));
    send(Sci::SCI_ENDUNDOACTION);
}

QByteArray EditorControl::selectedBytes() const
{
    const long start = send(Sci::SCI_GETSELECTIONSTART);
    const long end = send(Sci::SCI_GETSELECTIONEND);
    QByteArray text(end - start + 1, '\0');
    SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, text.data());
    text.chop(1);
    return text;
}

void EditorControl::copy()
{
    const QByteArray bytes = selectedBytes();
    if (bytes.isEmpty())
        return;
    auto* data = new QMimeData;
    data->setText(QString::fromLatin1(bytes));
    data->setData(QString::fromLatin1(kBytesMimeType), bytes);
    QApplication::clipboard()->setMimeData(data);
}

void EditorControl::cut()
{
    copy();
    if (!isReadOnly() && !selectedBytes().isEmpty())
        replaceSelectionBytes(QByteArray());
}

void EditorControl::paste()
{
    const QMimeData* source = QApplication::clipboard()->mimeData();
    if (isReadOnly() || !source)
        return;
    QByteArray bytes;
    if (source->hasFormat(QString::fromLatin1(kBytesMimeType))) {
        bytes = source->data(QString::fromLatin1(kBytesMimeType));
    } else {
        bool rectangular = false;
        bytes = fromMimeData(source, rectangular);
    }
    if (!bytes.isEmpty())
        replaceSelectionBytes(bytes);
}

QByteArray EditorControl::lineBytes(int line) const
{
    if (line < 0 || line >= lineCount())
        return QByteArray();
    const long start = send(Sci::SCI_POSITIONFROMLINE, line);
    const long end = send(Sci::SCI_GETLINEENDPOSITION, line);
    QByteArray text(end - start + 1, '\0');
    SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, text.data());
    text.chop(1);
    return text;
}

int EditorControl::textLength() const
{
    return int(send(Sci::SCI_GETLENGTH));
}

int EditorControl::lineCount() const
{
    return int(send(Sci::SCI_GETLINECOUNT));
}

int EditorControl::lineFromPosition(int position) const
{
    return int(send(Sci::SCI_LINEFROMPOSITION, std::clamp(position, 0, textLength())));
}

int EditorControl::positionFromLine(int line) const
{
    if (line < 0)
        return 0;
    if (line >= lineCount())
        return textLength();
    return int(send(Sci::SCI_POSITIONFROMLINE, line));
}

// --- selection and caret ---

void EditorControl::setSelectionRange(int start, int end)
{
    const int length = textLength();
    start = start < 0 ? length : std::min(start, length);
    end = end < 0 ? length : std::min(end, length);
    send(Sci::SCI_SETSEL, start, end);
}

int EditorControl::selectionStartPosition() const
{
    return int(send(Sci::SCI_GETSELECTIONSTART));
}

int EditorControl::selectionEndPosition() const
{
    return int(send(Sci::SCI_GETSELECTIONEND));
}

int EditorControl::caretPosition() const
{
    return int(send(Sci::SCI_GETCURRENTPOS));
}

int EditorControl::caretLine() const
{
    return lineFromPosition(caretPosition());
}

void EditorControl::scrollCaretIntoView()
{
    send(Sci::SCI_SCROLLCARET);
}

void EditorControl::centreCaretLine()
{
    revealLine(lineFromPosition(selectionStartPosition()));
    revealLine(lineFromPosition(selectionEndPosition()));
    const long visibleLine = send(Sci::SCI_VISIBLEFROMDOCLINE, caretLine());
    const long linesOnScreen = send(Sci::SCI_LINESONSCREEN);
    send(Sci::SCI_SETFIRSTVISIBLELINE, std::max(0L, visibleLine - linesOnScreen / 2));
}

int EditorControl::findBytes(const QByteArray& what, int from, int to, int flags, int* matchEnd)
{
    if (what.isEmpty())
        return -1;
    const int length = textLength();
    from = from < 0 ? length : std::min(from, length);
    to = to < 0 ? length : std::min(to, length);
    int searchFlags = 0;
    if (flags & kFindWholeWord)
        searchFlags |= Sci::SCFIND_WHOLEWORD;
    if (flags & kFindMatchCase)
        searchFlags |= Sci::SCFIND_MATCHCASE;
    send(Sci::SCI_SETSEARCHFLAGS, searchFlags);
    send(Sci::SCI_SETTARGETRANGE, from, to);
    const int found =
        int(SendScintilla(Sci::SCI_SEARCHINTARGET, uintptr_t(what.size()), what.constData()));
    if (found >= 0 && matchEnd)
        *matchEnd = int(send(Sci::SCI_GETTARGETEND));
    return found;
}

// --- state ---

bool EditorControl::modifyFlag() const
{
    return m_forcedModified || send(Sci::SCI_GETMODIFY) != 0;
}

void EditorControl::notifyModifyFlag()
{
    const bool modified = modifyFlag();
    if (modified != m_reportedModified) {
        m_reportedModified = modified;
        emit modifyFlagChanged(modified);
    }
}

void EditorControl::setModifyFlag(bool modified)
{
    if (modified) {
        // The engine has no way to be modified without a change, so a
        // modified state asked for is kept here until it is cleared.
        m_forcedModified = true;
    } else {
        m_forcedModified = false;
        send(Sci::SCI_SETSAVEPOINT);
    }
    notifyModifyFlag();
}

void EditorControl::emptyUndoBuffer()
{
    send(Sci::SCI_EMPTYUNDOBUFFER);
}

void EditorControl::setStyleBits(int bits)
{
    m_styleBits = bits;
    setReadOnly((bits & kReadOnly) != 0);
    m_lexer->setHighlighting((bits & kNoHighlighting) == 0);
    applyMarginLayout();
}

void EditorControl::setLineNumberWidth(int pixels)
{
    m_lineNumberWidth = std::max(0, pixels);
    applyMarginLayout();
}

int EditorControl::shownLineNumberWidth() const
{
    return int(send(Sci::SCI_GETMARGINWIDTHN, kLineNumberMargin));
}

int EditorControl::lineNumberColumnWidth() const
{
    if ((m_styleBits & kNoLineNumbers) || m_lineNumberWidth == 0)
        return 0;
    // The given width is the least; the column grows to the widest number,
    // since a number cut at the left names another line.
    const QByteArray widest(qMax(1, int(QByteArray::number(m_lineDigitsOf).size())), '9');
    const int needed =
        int(SendScintilla(Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, widest.constData())) +
        kLineNumberPadding;
    return std::max(m_lineNumberWidth, needed);
}

void EditorControl::updateLineNumberWidth()
{
    const int lineCount = int(send(Sci::SCI_GETLINECOUNT));
    if (QByteArray::number(lineCount).size() == QByteArray::number(m_lineDigitsOf).size())
        return;
    m_lineDigitsOf = lineCount;
    setMarginWidth(kLineNumberMargin, lineNumberColumnWidth());
}

void EditorControl::applyMarginLayout()
{
    m_lineDigitsOf = int(send(Sci::SCI_GETLINECOUNT));
    setMarginType(kLineNumberMargin, NumberMargin);
    setMarginWidth(kLineNumberMargin, lineNumberColumnWidth());
    setMarginMarkerMask(kLineNumberMargin, 0);
    setMarginType(kMarkMargin, SymbolMargin);
    setMarginWidth(kMarkMargin, kMarkMarginWidth);
    setMarginSensitivity(kMarkMargin, true);
    setMarginMarkerMask(
        kMarkMargin, (m_styleBits & kNoFoldingButtons) ? (kMarkMask & ~kFoldingMarks) : kMarkMask);
    setMarginWidth(kUnusedMargin, 0);
    setMarginMarkerMask(kUnusedMargin, 0);
}

void EditorControl::setEditorFont(const QFont& font)
{
    m_font = font;
    // The engine sizes its styles in points; a font sized in pixels (as the
    // stored descriptions are) is given the same size in points.
    QFont sized = font;
    if (font.pixelSize() > 0)
        sized.setPointSizeF(font.pixelSize() * 72.0 / logicalDpiY());
    m_lexer->setEditorFont(sized);
    setMarginsFont(sized);
    // The number column keeps the width it was given, whatever the font,
    // unless the largest number needs more.
    applyMarginLayout();
}

QFont EditorControl::editorFont() const
{
    return m_font;
}

QFont EditorControl::defaultEditorFont()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

void EditorControl::setColours(const EditorColours& colours)
{
    m_colours = colours;
    m_lexer->setBackgroundColour(colours.background);
    m_lexer->setTextColour(colours.text);
    m_lexer->setCommentColour(colours.comment);
    m_lexer->setNumberColour(colours.number);
    setSelectionBackgroundColor(colours.selectionBackground);
    setSelectionForegroundColor(colours.selectionText);
    setMarginsForegroundColor(colours.lineNumbers);
    setMarginsBackgroundColor(colours.lineNumbersBackground);
    setCaretForegroundColor(colours.text);
    redraw();
}

void EditorControl::redraw()
{
    viewport()->update();
}

// --- highlighting ---

void EditorControl::clearWordLists()
{
    m_lexer->clearWordLists();
}

void EditorControl::addWordList(const QColor& colour, const QByteArray& words)
{
    m_lexer->addWordList(colour, words);
}

void EditorControl::addLineCommentCharacter(char character)
{
    m_lexer->addLineCommentCharacter(character);
}

void EditorControl::setCommentBlock(const QByteArray& start, const QByteArray& end)
{
    m_lexer->setCommentBlock(start, end);
}

// --- marks and highlights ---

void EditorControl::setMark(int line, int kind)
{
    if (line < 0 || line >= lineCount())
        return;
    const long present = send(Sci::SCI_MARKERGET, line) & kMarkMask;
    for (int k = 1; k <= kMaxMarkKind; ++k) {
        if (present & (1L << k))
            send(Sci::SCI_MARKERDELETE, line, k);
    }
    if (kind >= 1 && kind <= kMaxMarkKind)
        send(Sci::SCI_MARKERADD, line, kind);
}

int EditorControl::mark(int line) const
{
    if (line < 0 || line >= lineCount())
        return kNoMark;
    const long present = send(Sci::SCI_MARKERGET, line) & kMarkMask;
    for (int k = 1; k <= kMaxMarkKind; ++k) {
        if (present & (1L << k))
            return k;
    }
    return kNoMark;
}

void EditorControl::dropMarksOfRemovedLines(int position, int length)
{
    // The engine folds the marks of removed lines into the line the deletion ends on, so an
    // error mark or a bookmark would move onto a line nobody marked. A mark belongs to the
    // text of its line: a line deleted whole takes its marks with it. Fold marks are the
    // folding code's own and follow the text they open.
    if (length <= 0)
        return;
    const int end = position + length;
    int line = int(send(Sci::SCI_LINEFROMPOSITION, (unsigned long)position));
    if (send(Sci::SCI_POSITIONFROMLINE, (unsigned long)line) != position)
        ++line;
    constexpr long kUserMarks = (1L << kBookmark) | (1L << kErrorMark) | (1L << kBreakpointMark);
    const long highlights = ((1L << kMaxHighlight) - 1) << kFirstHighlightMarker;
    for (; line < lineCount(); ++line) {
        if (send(Sci::SCI_POSITIONFROMLINE, (unsigned long)(line + 1)) > end)
            break;
        const long present =
            send(Sci::SCI_MARKERGET, (unsigned long)line) & (kUserMarks | highlights);
        for (int k = 1; present >> k; ++k)
            if (present & (1L << k))
                send(Sci::SCI_MARKERDELETE, (unsigned long)line, k);
    }
}

void EditorControl::clearMarks(int kind)
{
    if (kind >= 1 && kind <= kMaxMarkKind)
        send(Sci::SCI_MARKERDELETEALL, kind);
}

int EditorControl::nextMarkedLine(int line, int kind) const
{
    if (kind < 1 || kind > kMaxMarkKind || line + 1 >= lineCount())
        return -1;
    return int(send(Sci::SCI_MARKERNEXT, std::max(0, line + 1), 1L << kind));
}

int EditorControl::previousMarkedLine(int line, int kind) const
{
    if (kind < 1 || kind > kMaxMarkKind || line <= 0)
        return -1;
    return int(send(Sci::SCI_MARKERPREVIOUS, std::min(line - 1, lineCount() - 1), 1L << kind));
}

int EditorControl::highlightMarkerOfLine(int line) const
{
    const long present = send(Sci::SCI_MARKERGET, line);
    for (int value = 1; value <= kMaxHighlight; ++value) {
        if (present & (1L << (kFirstHighlightMarker + value - 1)))
            return value;
    }
    return 0;
}

void EditorControl::setLineHighlight(int line, int value)
{
    if (line < 0 || line >= lineCount())
        return;
    if (const int present = highlightMarkerOfLine(line))
        send(Sci::SCI_MARKERDELETE, line, kFirstHighlightMarker + present - 1);
    if (value >= 1 && value <= kMaxHighlight)
        send(Sci::SCI_MARKERADD, line, kFirstHighlightMarker + value - 1);
}

void EditorControl::clearLineHighlights()
{
    for (int value = 1; value <= kMaxHighlight; ++value)
        send(Sci::SCI_MARKERDELETEALL, kFirstHighlightMarker + value - 1);
}

int EditorControl::lineHighlight(int line) const
{
    if (line < 0 || line >= lineCount())
        return 0;
    return highlightMarkerOfLine(line);
}

// --- blocks and folding ---

int EditorControl::addBlockDefinition(const BlockDefinition& definition)
{
    m_blocks.append(definition);
    return int(m_blocks.size()) - 1;
}

const QByteArray& EditorControl::lineHead(int line) const
{
    const long start = send(Sci::SCI_POSITIONFROMLINE, line);
    const long end = std::min(send(Sci::SCI_GETLINEENDPOSITION, line), start + kLineHeadLength);
    // One buffer serves every line, so that walking many lines allocates nothing.
    m_lineHead.resize(end - start + 1);
    SendScintilla(Sci::SCI_GETTEXTRANGE, start, end, m_lineHead.data());
    m_lineHead.resize(end - start);
    return m_lineHead;
}

BlockMatcher EditorControl::blocks() const
{
    return BlockMatcher(*this, m_blocks, m_lexer->lineCommentCharacters());
}

bool EditorControl::lineOpensBlock(int line, int definition) const
{
    return blocks().lineOpensBlock(line, definition);
}

int EditorControl::firstBlockOpenedBy(int line) const
{
    return blocks().firstBlockOpenedBy(line);
}

bool EditorControl::lineInsideBlock(int line, int definition) const
{
    return blocks().lineInsideBlock(line, definition);
}

void EditorControl::hideLines(const QList<int>& lines)
{
    qsizetype i = 0;
    while (i < lines.size()) {
        qsizetype j = i;
        while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1)
            ++j;
        send(Sci::SCI_HIDELINES, lines[i], lines[j]);
        i = j + 1;
    }
}

// A fold is the lines it hid and the folded mark on its first line; nothing
// else is kept, so that nothing can go stale while the text changes.
bool EditorControl::isFolded(int line) const
{
    const int m = mark(line);
    return (m == kFoldedBlockMark || m == kFurtherFoldedMark) && isLineHidden(line + 1);
}

bool EditorControl::foldBlock(int line, int definition)
{
    if (line < 0 || line >= lineCount() || definition < 0 || definition >= m_blocks.size())
        return false;
    if (isFolded(line)) {
        setMark(line, kFoldedBlockMark);
        return true;
    }
    const BlockMatcher matcher = blocks();
    for (int d : matcher.definitionsSharingStart(definition)) {
        if (!matcher.lineOpensBlock(line, d))
            continue;
        const QList<int> hidden = matcher.linesToHide(line, d);
        if (hidden.isEmpty())
            continue;
        hideLines(hidden);
        setMark(line, kFoldedBlockMark);
        return true;
    }
    return false;
}

void EditorControl::unfoldBlock(int line)
{
    const int count = lineCount();
    if (line < 0 || line >= count)
        return;
    int l = line + 1;
    while (l < count && isLineHidden(l))
        ++l;
    if (l > line + 1) {
        // A line that stays visible in a folded block ("else") has more of the
        // block hidden after it.
        const BlockMatcher matcher = blocks();
        while (l + 1 < count && isLineHidden(l + 1) && matcher.lineIsFurtherText(l)) {
            l += 1;
            while (l < count && isLineHidden(l))
                ++l;
        }
        const int last = l - 1;
        send(Sci::SCI_SHOWLINES, line + 1, last);
        // Blocks folded inside stay folded.
        for (int inner = line + 1; inner <= last; ++inner) {
            const int m = mark(inner);
            if (m != kFoldedBlockMark && m != kFurtherFoldedMark)
                continue;
            const int d = matcher.firstBlockOpenedBy(inner);
            if (d < 0 || !foldBlock(inner, d))
                setMark(inner, d < 0 ? kNoMark : kUnfoldedBlockMark);
        }
    }
    const int m = mark(line);
    if (m == kFoldedBlockMark || m == kFurtherFoldedMark)
        setMark(line, kUnfoldedBlockMark);
}

void EditorControl::revealLine(int line)
{
    const long folded = (1L << kFoldedBlockMark) | (1L << kFurtherFoldedMark);
    const BlockMatcher matcher = blocks();
    // Each round unfolds the fold around the line whose first line shows; a
    // fold inside it is folded again by unfoldBlock and is the next round's.
    for (int rounds = lineCount(); isLineHidden(line) && rounds > 0; --rounds) {
        // The line above that shows: the fold's first line, or a line that
        // stays in view inside it ("else"), below the first.
        int head = line - 1;
        while (head >= 0 && isLineHidden(head))
            --head;
        while (head >= 0 && !(send(Sci::SCI_MARKERGET, head) & folded)) {
            if (!matcher.lineIsFurtherText(head))
                head = -1;
            else
                for (--head; head >= 0 && isLineHidden(head); --head) { }
        }
        if (head < 0)
            break;
        unfoldBlock(head);
    }
    // Hidden by no fold the marks tell of: shown as it is.
    if (isLineHidden(line))
        send(Sci::SCI_SHOWLINES, line, line);
}

void EditorControl::foldAllBlocks(int definition)
{
    if (definition < 0 || definition >= m_blocks.size())
        return;
    // Every block is paired with its end in one pass over the text; starts
    // without an end try the definitions with the same start text, as a
    // single fold does.
    const BlockMatcher matcher = blocks();
    QSet<int> unmatched;
    QList<QPair<BlockMatcher::BlockSpan, int>> chosen;
    for (const BlockMatcher::BlockSpan& span : matcher.matchBlocks(definition, &unmatched))
        chosen.append({span, definition});
    for (int d : matcher.definitionsSharingStart(definition).mid(1)) {
        if (unmatched.isEmpty())
            break;
        for (const BlockMatcher::BlockSpan& span : matcher.matchBlocks(d, nullptr)) {
            if (unmatched.remove(span.start))
                chosen.append({span, d});
        }
    }
    for (const auto& [span, d] : std::as_const(chosen)) {
        if (isFolded(span.start))
            continue;
        const QList<int> hidden = matcher.linesOfSpan(span, d);
        if (hidden.isEmpty())
            continue;
        hideLines(hidden);
        setMark(span.start, kFoldedBlockMark);
    }
}

void EditorControl::unfoldAllBlocks(int definition)
{
    if (definition < 0 || definition >= m_blocks.size())
        return;
    const BlockMatcher matcher = blocks();
    QList<int> lines;
    const long folded = (1L << kFoldedBlockMark) | (1L << kFurtherFoldedMark);
    for (long l = send(Sci::SCI_MARKERNEXT, 0, folded); l >= 0;
         l = send(Sci::SCI_MARKERNEXT, l + 1, folded)) {
        if (matcher.lineOpensBlock(int(l), definition))
            lines.append(int(l));
    }
    for (int line : std::as_const(lines)) {
        if (mark(line) == kFoldedBlockMark || mark(line) == kFurtherFoldedMark)
            unfoldBlock(line);
    }
}

bool EditorControl::isLineHidden(int line) const
{
    return line >= 0 && line < lineCount() && send(Sci::SCI_GETLINEVISIBLE, line) == 0;
}

void EditorControl::setDividerLine(int line, bool on)
{
    if (line < 0 || line >= lineCount() || hasDividerLine(line) == on)
        return;
    if (on)
        send(Sci::SCI_MARKERADD, line, kDividerMarker);
    else
        send(Sci::SCI_MARKERDELETE, line, kDividerMarker);
    redraw();
}

bool EditorControl::hasDividerLine(int line) const
{
    return line >= 0 && line < lineCount() &&
        (send(Sci::SCI_MARKERGET, line) & (1L << kDividerMarker));
}

// --- context menu, reports, painting ---

void EditorControl::setContextMenu(QMenu* menu)
{
    m_contextMenu = menu;
}

void EditorControl::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_contextMenu) {
        QsciScintilla::contextMenuEvent(event);
        return;
    }
    event->accept();
    const QAction* chosen = m_contextMenu->exec(QCursor::pos());
    if (chosen && chosen->data().isValid())
        emit contextMenuCommand(chosen->data().toInt());
}

void EditorControl::keyPressEvent(QKeyEvent* event)
{
    const auto take = [event](auto&& action) {
        action();
        event->accept();
    };
    if (event->matches(QKeySequence::Paste))
        return take([this] { paste(); });
    if (event->matches(QKeySequence::Copy))
        return take([this] { copy(); });
    if (event->matches(QKeySequence::Cut))
        return take([this] { cut(); });
    QsciScintilla::keyPressEvent(event);
}

void EditorControl::onMarginClicked(int margin, int line, Qt::KeyboardModifiers modifiers)
{
    if (margin != kMarkMargin)
        return;
    if (modifiers & Qt::ControlModifier) {
        if (modifiers & Qt::ShiftModifier)
            emit unfoldAllRequested();
        else
            emit foldAllRequested();
        return;
    }
    reportSelectionChange(true, line);
}

void EditorControl::reportSelectionChange(bool markMarginClick, int line)
{
    SelectionChange change;
    change.selectionStart = selectionStartPosition();
    change.selectionEnd = selectionEndPosition();
    change.markMarginClick = markMarginClick;
    change.caretLine = line >= 0 ? line : caretLine();
    change.caretLineStart = positionFromLine(change.caretLine);
    change.changed = m_textChanged;
    if (!markMarginClick)
        m_textChanged = false;
    emit selectionChangeReported(change);
}

void EditorControl::paintEvent(QPaintEvent* event)
{
    if (m_lexer->hasUnstyledText()) {
        // Lines a long colouring run skipped are coloured as they come into view.
        const long first = send(Sci::SCI_DOCLINEFROMVISIBLE, send(Sci::SCI_GETFIRSTVISIBLELINE));
        const long last = send(Sci::SCI_DOCLINEFROMVISIBLE,
            send(Sci::SCI_GETFIRSTVISIBLELINE) + send(Sci::SCI_LINESONSCREEN) + 1);
        m_lexer->styleUnstyledIn(int(send(Sci::SCI_POSITIONFROMLINE, first)),
            int(send(Sci::SCI_GETLINEENDPOSITION, last)));
    }
    QsciScintilla::paintEvent(event);
    // Divider lines are drawn over the text area at the top of their lines;
    // only the lines in view are looked at.
    const long first = send(Sci::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = send(Sci::SCI_LINESONSCREEN) + 1;
    const int count = lineCount();
    int textLeft = 0;
    for (int m = 0; m <= kUnusedMargin; ++m)
        textLeft += int(send(Sci::SCI_GETMARGINWIDTHN, m));
    QPainter painter(viewport());
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    long previous = -1;
    for (long v = first; v < first + onScreen; ++v) {
        const long line = send(Sci::SCI_DOCLINEFROMVISIBLE, v);
        if (line >= count || line <= previous)
            break;
        previous = line;
        if (send(Sci::SCI_MARKERGET, line) & (1L << kDividerMarker)) {
            const int y =
                int(send(Sci::SCI_POINTYFROMPOSITION, 0, send(Sci::SCI_POSITIONFROMLINE, line)));
            painter.drawLine(textLeft, y, viewport()->width(), y);
        }
    }
}

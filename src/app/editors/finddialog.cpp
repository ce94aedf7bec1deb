/*
 * Shows the search options held in a shared SearchState and runs find, replace and replace all on
 * whichever window is current when a button is pressed. Edits and clicks go into the state, and
 * its optionsChanged signal comes back through showState, so that dialogs on the same state show
 * the same values. The three commands reach the window through onCurrentTarget, and showOutcome
 * turns their result into the status line. Replace mode, once entered, lasts until the dialog
 * closes.
 */
#include <app/editors/finddialog.h>

#include <app/documents/documentwindow.h>
#include <app/editors/searchtargets.h>
#include <core/editors/findrules.h>
#include <core/editors/searchstate.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kFindCaption = QStringLiteral(" Find ...");
const QString kReplaceCaption = QStringLiteral(" Replace ...");

// Hidden fields keep their room, so that switching to replace mode does not
// move the other controls under the user's pointer.
void keepRoomWhenHidden(QWidget* widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

// Keeps a reference to the state, which therefore has to outlive the dialog. The widgets are made
// first, then filled from the state, and connected last, so that building the dialog writes none
// of their values back.
FindDialog::FindDialog(SearchState& state, CurrentWindow currentWindow, Mode mode, QWidget* owner)
    : QDialog(owner), m_state(state), m_currentWindow(std::move(currentWindow))
{
    setModal(false);
    setWindowTitle(kFindCaption);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    m_findLabel = new QLabel(QStringLiteral("Find Text:"), this);
    m_findEdit = new QLineEdit(this);
    m_replaceLabel = new QLabel(QStringLiteral("Replace With:"), this);
    m_replaceEdit = new QLineEdit(this);
    m_findButton = new QPushButton(QStringLiteral("Find"), this);
    m_replaceButton = new QPushButton(QStringLiteral("Replace"), this);
    m_replaceAllButton = new QPushButton(QStringLiteral("Replace All"), this);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_direction = new QGroupBox(QStringLiteral("Direction"), this);
    m_down = new QRadioButton(QStringLiteral("Down"), m_direction);
    m_up = new QRadioButton(QStringLiteral("Up"), m_direction);
    m_matchCase = new QCheckBox(QStringLiteral("Case Sensitive"), this);
    m_wholePhrase = new QCheckBox(QStringLiteral("Whole Phrase"), this);
    m_status = new QLabel(this);

    m_findLabel->setObjectName(QStringLiteral("findTextLabel"));
    m_findEdit->setObjectName(QStringLiteral("findTextEdit"));
    m_replaceLabel->setObjectName(QStringLiteral("replaceTextLabel"));
    m_replaceEdit->setObjectName(QStringLiteral("replaceTextEdit"));
    m_findButton->setObjectName(QStringLiteral("findButton"));
    m_replaceButton->setObjectName(QStringLiteral("replaceButton"));
    m_replaceAllButton->setObjectName(QStringLiteral("replaceAllButton"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_direction->setObjectName(QStringLiteral("directionGroup"));
    m_down->setObjectName(QStringLiteral("downButton"));
    m_up->setObjectName(QStringLiteral("upButton"));
    m_matchCase->setObjectName(QStringLiteral("caseSensitiveBox"));
    m_wholePhrase->setObjectName(QStringLiteral("wholePhraseBox"));
    m_status->setObjectName(QStringLiteral("statusLine"));
    // A line of its own that keeps its room when empty, so the dialog does
    // not change its size under the user's pointer.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setMinimumHeight(m_status->fontMetrics().height());

    m_findLabel->setBuddy(m_findEdit);
    m_replaceLabel->setBuddy(m_replaceEdit);
    // QLineEdit cuts typed, pasted and set text at this length, so these fields never hand the
    // state a longer one.
    m_findEdit->setMaxLength(SearchState::kTextCapacity);
    m_replaceEdit->setMaxLength(SearchState::kTextCapacity);
    m_findEdit->setMinimumWidth(200);
    // Enter in either field presses Find, in replace mode as well, so it does not replace anything
    // by itself.
    m_findButton->setDefault(true);
    m_replaceAllButton->setEnabled(false);
    for (QWidget* widget :
        {static_cast<QWidget*>(m_replaceLabel), static_cast<QWidget*>(m_replaceEdit)}) {
        keepRoomWhenHidden(widget);
        widget->hide();
    }

    auto* directionLayout = new QVBoxLayout(m_direction);
    directionLayout->addWidget(m_down);
    directionLayout->addWidget(m_up);

    auto* options = new QVBoxLayout;
    options->addStretch();
    options->addWidget(m_matchCase);
    options->addWidget(m_wholePhrase);

    auto* fields = new QGridLayout;
    fields->addWidget(m_findLabel, 0, 0);
    fields->addWidget(m_findEdit, 0, 1, 1, 2);
    fields->addWidget(m_replaceLabel, 1, 0);
    fields->addWidget(m_replaceEdit, 1, 1, 1, 2);
    fields->addWidget(m_direction, 2, 0, 1, 2);
    fields->addLayout(options, 2, 2);
    fields->addWidget(m_status, 3, 0, 1, 3);
    fields->setRowStretch(4, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findButton);
    buttons->addWidget(m_replaceButton);
    buttons->addWidget(m_replaceAllButton);
    buttons->addWidget(m_cancelButton);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // Every dialog searches down at first; the texts and the other options
    // are the ones last used.
    m_state.startDialog();
    showState();
    // The last text stands selected, so that typing a new one replaces it
    // and Enter alone searches for it again.
    m_findEdit->selectAll();

    connect(m_findEdit, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_state.setFindText(text); });
    connect(m_replaceEdit, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_state.setReplaceText(text); });
    // clicked comes from the user and not from setChecked, so showState can set these buttons and
    // boxes without writing to the state again. textChanged does follow setText, which is why
    // showState blocks the signals of the two fields.
    connect(m_down, &QRadioButton::clicked, this, [this] { m_state.setSearchesDown(true); });
    connect(m_up, &QRadioButton::clicked, this, [this] { m_state.setSearchesDown(false); });
    connect(m_matchCase, &QCheckBox::clicked, this, [this](bool on) { m_state.setMatchCase(on); });
    connect(
        m_wholePhrase, &QCheckBox::clicked, this, [this](bool on) { m_state.setWholeWord(on); });
    connect(m_findButton, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(m_replaceButton, &QPushButton::clicked, this, &FindDialog::replace);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindDialog::replaceAll);
    connect(m_cancelButton, &QPushButton::clicked, this, &FindDialog::close);
    connect(&m_state, &SearchState::optionsChanged, this, &FindDialog::showState);

    // Has to come after the widgets and layouts exist, as it shows the fields hidden above.
    if (mode == Mode::Replace)
        switchToReplaceMode();
}

FindDialog::~FindDialog() = default;

// Each call makes a new dialog, even when another one is open on the same state.
FindDialog* FindDialog::open(
    SearchState& state, CurrentWindow currentWindow, Mode mode, QWidget* owner)
{
    auto* dialog = new FindDialog(state, std::move(currentWindow), mode, owner);
    // The dialog deletes itself once it is closed, so the caller must not delete the returned
    // pointer after that, nor use it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

bool FindDialog::isReplaceMode() const
{
    // The button's enabled flag is the only record of the mode, so enabling or disabling it
    // anywhere else would change what Replace does.
    return m_replaceAllButton->isEnabled();
}

void FindDialog::switchToReplaceMode()
{
    m_replaceAllButton->setEnabled(true);
    setWindowTitle(kReplaceCaption);
    // Shown without taking the focus from where the user is typing.
    m_replaceLabel->show();
    m_replaceEdit->show();
}

// Another dialog, or this one's own fields, changed the shared values.
void FindDialog::showState()
{
    // What the line said was about the search as it was.
    m_status->clear();
    // Without the blockers setText would send textChanged, write to the state in the middle of
    // this update and could lead back here.
    const QSignalBlocker blockFind(m_findEdit);
    const QSignalBlocker blockReplace(m_replaceEdit);
    // Set only when different, because setText moves the cursor to the end: typing an "a" between
    // the letters of "ct" would otherwise leave the cursor behind "cat" instead of behind the "a".
    if (m_findEdit->text() != m_state.findText())
        m_findEdit->setText(m_state.findText());
    if (m_replaceEdit->text() != m_state.replaceText())
        m_replaceEdit->setText(m_state.replaceText());
    m_matchCase->setChecked(m_state.matchCase());
    m_wholePhrase->setChecked(m_state.wholeWord());
    (m_state.searchesDown() ? m_down : m_up)->setChecked(true);
}

// The window is asked for anew at each command, since the dialog is not modal and the user may
// have switched windows in between. When there is no target the command does not run and the
// status line stays as it is. The target lives only for the call, so a command must not keep a
// reference to it.
template <class F> void FindDialog::onCurrentTarget(F&& command)
{
    if (!m_currentWindow)
        return;
    if (const std::unique_ptr<SearchTarget> target = searchTargetFor(m_currentWindow()))
        command(*target);
}

QString FindDialog::statusText() const
{
    return m_status->text();
}

void FindDialog::showOutcome(bool found)
{
    if (found) {
        m_status->clear();
        return;
    }
    // The search does not wrap: the line says which way it looked.
    m_status->setText(
        QStringLiteral("\"%1\" was not found further %2.")
            .arg(m_state.findText(),
                m_state.searchesDown() ? QStringLiteral("down") : QStringLiteral("up")));
    // Sent after the text is set, so that a receiver reading statusText() gets the new message.
    emit nothingFound();
}

void FindDialog::findNext()
{
    // The leading :: picks the free function; inside the class the plain name would find this
    // member, which takes no arguments. replaceAll needs it for the same reason,
    // replaceAndFindNext has no such member.
    onCurrentTarget(
        [this](SearchTarget& target) { showOutcome(::findNext(m_state, target).isValid()); });
}

void FindDialog::replace()
{
    // The first press in find mode only brings up the replace field; nothing in the document
    // changes until the next one.
    if (!isReplaceMode()) {
        switchToReplaceMode();
        return;
    }
    onCurrentTarget([this](SearchTarget& target) {
        showOutcome(replaceAndFindNext(m_state, target).isValid());
    });
}

void FindDialog::replaceAll()
{
    // Replace All always ends where nothing more is found; only a run that
    // replaced nothing is news.
    onCurrentTarget(
        [this](SearchTarget& target) { showOutcome(::replaceAll(m_state, target) > 0); });
}

// Escape arrives here. Passing it on to close() makes it take the same way as the Cancel button,
// through closeEvent, which hands the focus back.
void FindDialog::reject()
{
    close();
}

bool FindDialog::event(QEvent* event)
{
    // While the user was in another window the text or the selection there may have changed, so a
    // result from before the switch is not carried over. The event still goes on to QDialog.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        m_state.forgetLastResult();
    return QDialog::event(event);
}

void FindDialog::closeEvent(QCloseEvent* event)
{
    // Not QDialog's own handling, which would reject() and so close again.
    event->accept();
    // The focus goes to the window that is current at closing, which need not be the one that was
    // current when the dialog opened. There may be no window, or one without a control, and then
    // the focus is left alone.
    if (m_currentWindow) {
        if (DocumentWindow* window = m_currentWindow(); window && window->control())
            window->control()->setFocus();
    }
}

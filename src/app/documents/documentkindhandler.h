#pragma once
#include <QByteArray>
#include <core/documents/documentkind.h>
#include <core/settings/fontrole.h>
#include <memory>

class DocumentWindow;
class FileDialogs;
class Host;
class QWidget;
class SearchTarget;
struct FoldWalkState;
struct FontSet;
struct ProjectState;
struct Settings;

// What the windows of a kind take from the program when they are made and
// whenever the fonts or settings change.
struct KindContext {
    const Settings& settings;
    const FontSet& fonts;
    // Where the fold-mark upkeep last walked to, one for all source windows.
    FoldWalkState& foldWalk;
    // What a window asks the user through: messages, file dialogs and their owner.
    Host* host = nullptr;
    FileDialogs* dialogs = nullptr;
    QWidget* dialogOwner = nullptr;
    // The open project, which decides how a disk of its own is read.
    const ProjectState* project = nullptr;
};

// Everything that differs between the kinds of document window: how its one
// control is made and set up, how it takes fonts and settings, which
// commands it answers and how its contents are read and written. Handlers
// hold no state of their own; one serves every window of its kind.
//
// A new kind is its row in the core's kind table (documentkind.h), one
// handler file and one line in documentKindHandler().
class DocumentKindHandler {
public:
    virtual ~DocumentKindHandler() = default;

    virtual DocumentKind kind() const = 0;

    // Makes the window's control as a child of the window, which lays it
    // out to fill itself. A command chosen in a menu of the window's own is
    // sent by the window's commandTriggered, a change of the control's
    // modify flag by its modifiedChanged.
    virtual QWidget* makeControl(DocumentWindow& window) const = 0;
    // What a new window of the kind does to its control: colours, fonts,
    // settings, context menu.
    virtual void setUp(DocumentWindow& window, const KindContext& context) const = 0;
    // The window's step of applyWindowSettings: fonts and settings anew.
    virtual void applySettings(DocumentWindow& window, const KindContext& context) const = 0;
    // The font the window's own "Change Font" lets the user choose.
    virtual FontRole fontRole() const = 0;
    // Carries out a command sent to the window; false for one the kind does not answer.
    virtual bool perform(DocumentWindow& window, int command) const = 0;
    // What Find and Replace work on in this window; null when nothing.
    virtual std::unique_ptr<SearchTarget> searchTarget(DocumentWindow& window) const = 0;

    // The document's contents. A kind that keeps none is never modified and
    // holds no bytes; its file is neither read nor written.
    virtual bool holdsFileContents() const { return false; }
    virtual bool isModified(const DocumentWindow&) const { return false; }
    virtual void setModified(DocumentWindow&, bool) const { }
    virtual QByteArray bytes(const DocumentWindow&) const { return {}; }
    virtual void setBytes(DocumentWindow&, const QByteArray&) const { }
    // What Print puts on paper: the contents, unless the kind's saved form
    // is no text for a reader.
    virtual QByteArray printedBytes(const DocumentWindow& window) const { return bytes(window); }
    // Style bits and line highlights exist in editor controls only.
    virtual void addStyleBits(DocumentWindow&, int) const { }
    virtual void clearLineHighlights(DocumentWindow&) const { }
};

// The handler of each kind: the one place where the kinds are registered.
const DocumentKindHandler& documentKindHandler(DocumentKind kind);

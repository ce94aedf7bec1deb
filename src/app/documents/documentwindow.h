#pragma once
#include "documents/documentkind.h"
#include "documents/documentrecord.h"
#include <QWidget>

class EditorControl;
class HexEditor;
class QMenu;
class QTableView;

// One document window: the MDI child that holds exactly one editor control,
// filling it, of the control class its kind uses.
class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    DocumentWindow(DocumentId id, DocumentKind kind, QWidget* parent = nullptr);

    DocumentId id() const { return m_id; }
    DocumentKind kind() const { return m_kind; }

    // The caption is the file's full path (a provisional name for a new document).
    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    EditorControl* editorControl() const { return m_editor; }
    HexEditor* hexEditor() const { return m_hex; }
    QWidget* control() const;

    bool isModified() const;
    void setModified(bool modified);
    QByteArray bytes() const;
    void setBytes(const QByteArray& bytes);
    void addStyleBits(int bits);
    void clearLineHighlights();

signals:
    // A command chosen from the window's own context menu; it is this
    // window's command ("Change Font" is its own kind's font).
    void commandTriggered(int command);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DocumentId m_id;
    DocumentKind m_kind;
    EditorControl* m_editor = nullptr;
    HexEditor* m_hex = nullptr;
    QTableView* m_grid = nullptr;
    QMenu* m_hexMenu = nullptr;
};

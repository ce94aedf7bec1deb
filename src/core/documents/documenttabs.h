#pragma once
#include <QObject>
#include <QString>
#include <core/documents/documentrecord.h>
#include <memory>
#include <vector>

// The document tab strip as the core sees it: the tabs in creation order, each
// with its text and the record of its document. A tab owns its record; a tab
// may have none (a tab whose record could not be made is still a tab). The
// tab strip widget and the document windows are views over this model.
class DocumentTabs : public QObject {
    Q_OBJECT
public:
    explicit DocumentTabs(QObject* parent = nullptr);
    ~DocumentTabs() override;

    int count() const { return int(m_tabs.size()); }
    bool hasTab(int index) const { return index >= 0 && index < count(); }

    // New tabs always go at the end; returns the new tab's index.
    int addTab(const QString& text, std::unique_ptr<DocumentRecord> record = {});
    // Removes the tab and frees its record. A selection behind it moves with
    // its tab; removing the selected tab leaves no tab selected.
    bool removeTab(int index);

    QString text(int index) const; // empty for a tab that does not exist
    bool setText(int index, const QString& text);

    // Null for a tab that does not exist or carries no record.
    DocumentRecord* record(int index);
    const DocumentRecord* record(int index) const;
    bool setRecord(int index, std::unique_ptr<DocumentRecord> record);

    // The tab whose record belongs to `window`, scanning every tab so that the
    // last match wins; -1 when none.
    int findWindow(DocumentId window) const;

    // The selected tab, -1 when none. An index out of range selects none.
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

signals:
    void tabAdded(int index);
    void tabRemoved(int index);
    void tabTextChanged(int index);
    void currentChanged(int index);

private:
    struct Tab {
        QString text;
        std::unique_ptr<DocumentRecord> record;
    };
    std::vector<Tab> m_tabs;
    int m_current = -1;
};

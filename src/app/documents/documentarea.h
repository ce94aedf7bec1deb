#pragma once
#include <QWidget>

class DocumentTabStrip;
class QMdiArea;

// The tab strip with the MDI area laid over its display area.
class DocumentArea : public QWidget {
    Q_OBJECT
public:
    explicit DocumentArea(QWidget* parent = nullptr);

    DocumentTabStrip* tabStrip() const { return m_tabs; }
    QMdiArea* mdiArea() const { return m_mdi; }

    // Applies the strip's styles and lays the MDI area below its tab rows:
    // x = 2, y = header + 4, width - 5, height - 7 - header, within the strip.
    void placeMdiClient(bool multiRowTabs, bool coloredTabs);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    DocumentTabStrip* m_tabs;
    QMdiArea* m_mdi;
};

#pragma once
#include <core/navigator/sourcesymbols.h>

#include <QComboBox>

#include <memory>

class OutlineModel;

// The outline of the active source: its labels and equ/set names in source
// order, local labels indented under theirs. It shows the entry the caret is
// in and jumps to an entry chosen from it. Its rows are a model over the
// index's symbols of the file, not a copy of their names.
class OutlineBox : public QComboBox {
    Q_OBJECT
public:
    explicit OutlineBox(QWidget* parent = nullptr);

    // Null or no entries leave the box empty and disabled: the active window holds no source.
    void setSymbols(std::shared_ptr<const SourceSymbols> symbols);
    // Shows the last entry at or before the line, without jumping.
    void followLine(int line);
    // The source line of each entry, in the order shown.
    QList<int> entryLines() const;

signals:
    void lineChosen(int line);

private:
    OutlineModel* m_model = nullptr;
};

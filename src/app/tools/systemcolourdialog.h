#pragma once
#include <core/shell/colourchooser.h>

class QWidget;

// The colour choosers' dialog: Qt's colour dialog with the program's
// custom colours in its custom colour wells.
class SystemColourDialog : public ColourDialog {
public:
    explicit SystemColourDialog(QWidget* owner) : m_owner(owner) { }
    bool choose(Rgb& colour, CustomColours& custom) override;

private:
    QWidget* m_owner;
};

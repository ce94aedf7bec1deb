/*
 * Runs Qt's colour dialog modally, copying the caller's custom colours into the wells that Qt
 * shares between its colour dialogs, and back again afterwards.
 */
#include <QColorDialog>
#include <app/tools/systemcolourdialog.h>

bool SystemColourDialog::choose(Rgb& colour, CustomColours& custom)
{
    for (int i = 0; i < kCustomColourCount; ++i)
        QColorDialog::setCustomColor(i, QColor(custom[i].red, custom[i].green, custom[i].blue));
    QColorDialog dialog(QColor(colour.red, colour.green, colour.blue), m_owner);
    dialog.setWindowTitle(QStringLiteral("Color"));
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // Custom colours added in the dialog stay, whether or not a colour was chosen.
    for (int i = 0; i < kCustomColourCount; ++i) {
        const QColor c = QColorDialog::customColor(i);
        custom[i] = {c.red(), c.green(), c.blue()};
    }
    // After Cancel the caller's colour stays as it was, although custom has been written.
    if (chosen) {
        const QColor c = dialog.selectedColor();
        colour = {c.red(), c.green(), c.blue()};
    }
    return chosen;
}

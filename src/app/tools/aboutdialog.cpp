/*
 * Builds the whole About box in its constructor: a picture painted in code at the left, and at the
 * right a column of texts, two title lines and the OK button. The picture comes from a static
 * method that needs no dialog, only the running GUI application that QPixmap requires. The widgets
 * are children of the dialog and are deleted with it, and the nested layouts belong to the layouts
 * they are added to.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <app/shell/framewindow.h>
#include <app/tools/aboutdialog.h>

namespace {

constexpr const char* kFeatureLines[] = {
    "* Create projects and edit multiple source code files",
    "* Build virtual floppy disks and ROM images",
    "* See your projects run (requires the M.E.S.S. emulator)",
    "* Share project folders with other developers",
};

} // namespace

QPixmap AboutDialog::picture()
{
    QPixmap pixmap(128, 128);
    // A new pixmap's contents are undefined, so it is cleared before a painter is opened on it;
    // transparent lets the dialog's background show around the drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The computer's case and keyboard.
    QLinearGradient body(0, 70, 0, 124);
    body.setColorAt(0, QColor(236, 232, 222));
    body.setColorAt(1, QColor(176, 170, 158));
    p.setPen(QPen(QColor(90, 86, 80), 2));
    p.setBrush(body);
    QPainterPath base;
    base.moveTo(10, 122);
    base.lineTo(22, 84);
    base.lineTo(106, 84);
    base.lineTo(118, 122);
    base.closeSubpath();
    p.drawPath(base);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 70, 76));
    // Each row starts 4 pixels further right and has one key fewer, 9, 8 and 7, to follow the
    // sloping case. Row 1 runs from x = 28 to 28 + 7 * 9 + 7 = 98.
    for (int row = 0; row < 3; ++row)
        for (int key = 0; key < 9 - row; ++key)
            p.drawRoundedRect(QRectF(24 + row * 4 + key * 9.0, 92 + row * 9, 7, 6), 1, 1);
    // The monitor with its green screen and the bands of the CoCo colours.
    p.setPen(QPen(QColor(60, 58, 54), 2));
    p.setBrush(QColor(214, 208, 196));
    p.drawRoundedRect(QRectF(18, 6, 92, 72), 8, 8);
    p.setBrush(QColor(0, 40, 8));
    p.drawRoundedRect(QRectF(26, 13, 76, 52), 4, 4);
    const QColor bands[] = {
        QColor(224, 48, 40), QColor(248, 176, 32), QColor(64, 168, 72), QColor(48, 112, 208)};
    // Four bands of 3.5 pixels cover y = 50 to 64, which ends just above the screen's lower edge
    // at 13 + 52 = 65.
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(bands[i]);
        p.drawRect(QRectF(26, 50 + i * 3.5, 76, 3.5));
    }
    p.setPen(QColor(96, 255, 112));
    QFont mono(QStringLiteral("Courier New"));
    // The hint makes Qt look for another typewriter face where Courier New is not installed.
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPixelSize(10);
    mono.setBold(true);
    p.setFont(mono);
    p.drawText(QPointF(30, 26), QStringLiteral("LDA #$5A"));
    p.drawText(QPointF(30, 38), QStringLiteral("STA $FF40"));
    p.setBrush(QColor(96, 255, 112));
    p.drawRect(QRectF(88, 40, 6, 2));
    return pixmap;
}

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Zephra IDE version 1.4"));
    setAppIcons(this);
    // Passing the dialog as parent installs this row as the dialog's own layout, the one layout()
    // returns at the end.
    auto* row = new QHBoxLayout(this);
    auto* pictureLabel = new QLabel(this);
    pictureLabel->setObjectName(QStringLiteral("picture"));
    pictureLabel->setPixmap(picture());
    pictureLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addWidget(pictureLabel);

    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    // The texts are broken by hand: wrapped labels in a dialog sized to its
    // contents get their height wrong and run into each other.
    const auto addText = [&](const QString& text, bool bold = false) {
        auto* label = new QLabel(text, this);
        if (bold) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
        }
        column->addWidget(label);
        // Returned so that a caller can go on with the label, as the feature list does to give it
        // an object name.
        return label;
    };
    addText(QStringLiteral("Zephra IDE keeps your 6809 and 6309 work in projects: it edits\n"
                           "assembler source, binary and text files side by side, builds the\n"
                           "whole project with one command and shows it running on an\n"
                           "emulated Color Computer."));
    // The lines are joined into one label so that they stand at normal line spacing, not 10 pixels
    // apart like separate labels in the column.
    QStringList features;
    for (const char* line : kFeatureLines)
        features << QString::fromLatin1(line);
    addText(features.join(QLatin1Char('\n')))->setObjectName(QStringLiteral("features"));
    addText(QStringLiteral("Assemblers are described by profiles in the Assemblers folder, so\n"
                           "any assembler that runs from a command line can build a component.\n"
                           "Seeing a build run needs the M.E.S.S. (or MAME) emulator with the\n"
                           "Color Computer system files."));
    // A column of its own without spacing keeps the two title lines together.
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    column->addLayout(titles);
    for (const QString& line :
        {QStringLiteral("Zephra IDE version 1.4"),
            QStringLiteral("An integrated development environment for the Tandy Color Computer")}) {
        auto* label = new QLabel(line, this);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        titles->addWidget(label);
    }
    // Takes up spare height, so the button stays at the bottom when the column is taller than its
    // contents.
    column->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    column->addLayout(buttons);
    row->addLayout(column, 1);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // Ties the dialog's size to what the layout asks for, so the user cannot resize it and the
    // hand-broken texts keep their shape.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

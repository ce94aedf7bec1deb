#pragma once
#include <QIcon>

// The toolbar's pictures, drawn by the program itself so that no image files
// need to ship: image index as in the toolbar table.
QIcon toolbarIcon(int image);

// The program's own icon, used for the frame and every dialog.
QIcon applicationIcon();

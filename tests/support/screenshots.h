#pragma once
#include <QDir>
#include <QString>
#include <QWidget>

// Saves a picture of a window for a person to look at, only when asked to:
// ZEPHRA_SCREENSHOT_DIR names the folder. Tests otherwise write nothing
// outside their own temporary folders.
inline bool screenshotsWanted()
{
    return !qEnvironmentVariableIsEmpty("ZEPHRA_SCREENSHOT_DIR");
}

inline void saveScreenshot(QWidget& widget, const QString& name)
{
    if (!screenshotsWanted())
        return;
    const QString folder = qEnvironmentVariable("ZEPHRA_SCREENSHOT_DIR");
    QDir().mkpath(folder);
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

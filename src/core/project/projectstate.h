#pragma once
#include <QString>
#include <QStringList>

// The open project and the project-wide disk values the left panel moves.
// An empty name means no project is open.
struct ProjectState {
    QString name;
    QString folder;
    QString image_format = QStringLiteral("ss35");
    QString image_type = QStringLiteral("coco_jvc_rsdos");
    int imager_index = 0;
    QString current_disk_name = QStringLiteral("[none]");

    bool isOpen() const { return !name.isEmpty(); }
};

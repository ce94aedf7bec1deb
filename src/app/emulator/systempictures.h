#pragma once
#include <QHash>
#include <QPixmap>
#include <QString>
#include <functional>

class SystemCatalogue;

// The pictures of the catalogue's machines, loaded from the program's
// resources the first time an entry is shown and kept for the rest of the
// run. A picture name "#1000" names resource picture 1000.
class SystemPictures {
public:
    // Loads one picture by its resource name; a null pixmap when there is none.
    using Loader = std::function<QPixmap(const QString& pictureName)>;

    explicit SystemPictures(const SystemCatalogue& catalogue, Loader loader = loadResource);

    // The picture of catalogue entry `entry`; null when it cannot be loaded.
    QPixmap picture(int entry);

    // The resource path of a picture name.
    static QString resourcePath(const QString& pictureName);
    static QPixmap loadResource(const QString& pictureName);

private:
    const SystemCatalogue& m_catalogue;
    Loader m_loader;
    QHash<int, QPixmap> m_loaded;
};

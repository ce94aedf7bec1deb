#include <app/emulator/systempictures.h>
#include <core/emulator/systemcatalogue.h>

// The pictures are in the program's resources, which a static library
// registers only when asked to.
static void registerResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(zephra);
        return true;
    }();
    (void)registered;
}

SystemPictures::SystemPictures(const SystemCatalogue& catalogue, Loader loader)
    : m_catalogue(catalogue), m_loader(std::move(loader))
{
}

QPixmap SystemPictures::picture(int entry)
{
    if (entry < 0 || entry >= m_catalogue.count())
        return {};
    if (const auto it = m_loaded.constFind(entry); it != m_loaded.cend())
        return *it;
    const QPixmap loaded = m_loader(m_catalogue.entry(entry).picture_name);
    // A picture that could not be loaded is tried again at the next showing.
    if (!loaded.isNull())
        m_loaded.insert(entry, loaded);
    return loaded;
}

QString SystemPictures::resourcePath(const QString& pictureName)
{
    // Numbered resources are named "#" and the number, as the Windows resource loader takes them.
    const QString name = pictureName.startsWith(u'#') ? pictureName.mid(1) : pictureName;
    return QStringLiteral(":/systems/") + name + QStringLiteral(".png");
}

QPixmap SystemPictures::loadResource(const QString& pictureName)
{
    registerResources();
    return QPixmap(resourcePath(pictureName));
}

#include "ImageStore.h"

#include "platform/Paths.h"

#include <QFileInfo>
#include <QImageReader>
#include <QString>

#include <map>
#include <mutex>

namespace {

struct SCache {
    std::mutex verrou;
    std::map<uint32_t, QImage> images;
};

SCache& Cache()
{
    static SCache cache;
    return cache;
}

QImage Lire(uint32_t id)
{
    const QString base = QString::fromStdString(platform::ProgramFolder() + kDossierImages) + QString::number(id);
    for (const char* extension : {".png", ".svg", ".PNG", ".SVG"}) {
        const QString chemin = base + extension;
        if (!QFileInfo::exists(chemin))
            continue;
        QImageReader lecteur(chemin);
        QImage image = lecteur.read();
        if (!image.isNull())
            return image;
    }
    return {};
}

} // namespace

QImage ImageProgramme(uint32_t id)
{
    SCache& cache = Cache();
    std::lock_guard verrou(cache.verrou);
    const auto it = cache.images.find(id);
    if (it != cache.images.end())
        return it->second;
    QImage image = Lire(id);
    cache.images.emplace(id, image);
    return image;
}

void ViderImagesProgramme()
{
    SCache& cache = Cache();
    std::lock_guard verrou(cache.verrou);
    cache.images.clear();
}

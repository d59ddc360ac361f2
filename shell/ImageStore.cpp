/*
 * Turns a resource id into a picture by one of two routes. Ids that EstIdImageMetier accepts are
 * decoded afresh at each call from the bytes of their library; the others go through a map that
 * Lire fills on first request. ViderImagesProgramme empties that map under the same mutex.
 */
#include "ImageStore.h"

#include "core/DllMetier.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QImageReader>
#include <QString>

#include <limits>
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
    // The order decides: 12.png wins over 12.svg, and a file that exists but does not decode
    // leaves the turn to the next extension.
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
    // A business function's picture comes from its library, which keeps it
    // while it is loaded.
    if (EstIdImageMetier(id)) {
        const uint8_t* octets = nullptr;
        uint32_t taille = 0;
        if (!LireImageMetier(id, octets, taille) || taille > uint32_t(std::numeric_limits<int>::max()))
            return {};
        return QImage::fromData(octets, static_cast<int>(taille));
    }
    SCache& cache = Cache();
    std::lock_guard verrou(cache.verrou);
    const auto it = cache.images.find(id);
    if (it != cache.images.end())
        return it->second;
    QImage image = Lire(id);
    // A null picture is kept too, so an id without a file is not searched for again until the map
    // is emptied.
    cache.images.emplace(id, image);
    return image;
}

void ViderImagesProgramme()
{
    SCache& cache = Cache();
    std::lock_guard verrou(cache.verrou);
    cache.images.clear();
}

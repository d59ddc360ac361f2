// The mapping of requested font faces to the faces the program installs.
#include "gdi/Polices.h"

#include <QStringList>
#include <QStringView>

#include <initializer_list>

namespace {

// Replaces a requested font face by one of the DejaVu families, so that text gets a known font
// whatever name a drawing carries. Police asks FaceInstallee for the family, which compares
// trimmed names without regard to case.
bool Parmi(const QString& face, std::initializer_list<QStringView> noms)
{
    for (QStringView nom : noms)
        if (face.compare(nom, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString FaceInstallee(const QString& demandee)
{
    const QString face = demandee.trimmed();
    // These names pass through before any substitution; a name matching no list ends as the
    // sans-serif face, an empty one included.
    if (face.startsWith(u"DejaVu", Qt::CaseInsensitive) || Parmi(face, {u"Q2normalFont", u"Q2specialFont", u"Glyf1"}))
        return face;
    if (Parmi(face, {u"Courier", u"Courier New", u"Lucida Console", u"Consolas", u"Fixedsys", u"Terminal",
                     u"Monospace", u"Mono"}))
        return QStringLiteral("DejaVu Sans Mono");
    if (Parmi(face, {u"MS Serif", u"Times", u"Times New Roman", u"Georgia", u"Garamond", u"Book Antiqua",
                     u"Palatino Linotype", u"Serif"}))
        return QStringLiteral("DejaVu Serif");
    return QStringLiteral("DejaVu Sans");
}

QFont Police(const QString& face)
{
    QFont police;
    police.setFamilies(QStringList{FaceInstallee(face)});
    return police;
}

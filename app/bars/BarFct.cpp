/*
 * Builds the function bar: each button's caption is painted over three pictures, which become the
 * states of one icon. A click hands the button's id and the button itself to the callback given at
 * construction, and FamilleDe turns such an id into a family of function types. The table of
 * buttons sets both their order and their captions.
 */
#include "bars/BarFct.h"

#include "core/LangString.h"
#include "blocks/FctBase.h"
#include "graphics/GfxBitmapFns.h"
#include "platform/Text.h"

#include <QIcon>
#include <QPainter>
#include <QToolButton>

namespace {

struct SBouton {
    uint32_t id;
    uint32_t legende;
};
// In the bar's order: IN, FBD, SFC, LOGIC, OUT.
constexpr SBouton kBoutons[] = {
    {CIhmQ2BarFct::ID_ENTREES, 34283},
    {CIhmQ2BarFct::ID_FBD, 34284},
    {CIhmQ2BarFct::ID_SFC, 34286},
    {CIhmQ2BarFct::ID_LOGIQUE, 34287},
    {CIhmQ2BarFct::ID_SORTIES, 34289},
};

} // namespace

uint32_t CIhmQ2BarFct::FamilleDe(uint32_t id)
{
    switch (id) {
    case ID_ENTREES:
        return FCT_MODE_TYPE_ENTREE;
    case ID_SORTIES:
        return FCT_MODE_TYPE_SORTIE;
    case ID_LOGIQUE:
        return FCT_MODE_TYPE_LOGIQUE;
    case ID_SFC:
        return FCT_MODE_TYPE_SFC;
    case ID_FBD:
        return FCT_MODE_TYPE_FONCTION;
    default:
        return 0;
    }
}

QPixmap CIhmQ2BarFct::Face(uint32_t image, const QString& legende)
{
    const GfxImage picture = LoadBitmapResource(image);
    QImage face = picture ? *picture : QImage();
    if (face.isNull()) {
        // Without its picture the button is still a button.
        face = QImage(72, 28, QImage::Format_ARGB32);
        face.fill(Qt::transparent);
        // This painter ends with the block, before the image under it is converted and its pixels
        // are edited.
        QPainter peintre(&face);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setBrush(QColor(0xE0, 0xBF, 0x9F));
        peintre.setPen(QColor(0x31, 0x65, 0x9C));
        // The half-pixel offset centres the one-pixel outline on pixels, and 71 by 27 keeps it
        // inside the 72 by 28 image.
        peintre.drawRoundedRect(QRectF(0.5, 0.5, 71, 27), 6, 6);
    }
    // The loop below reads each line as 32-bit QRgb values and needs an alpha channel to clear.
    face = face.convertToFormat(QImage::Format_ARGB32);
    // Pure red is the outside of a skinned button.
    for (int y = 0; y < face.height(); ++y) {
        // The mask ignores alpha, so 0xFFFF0000 matches; 0 is fully transparent. A near red such
        // as 0xFE0000 stays.
        auto* ligne = reinterpret_cast<QRgb*>(face.scanLine(y));
        for (int x = 0; x < face.width(); ++x)
            if ((ligne[x] & 0xFFFFFF) == 0xFF0000)
                ligne[x] = 0;
    }
    // The caption comes after the red is cleared, so the loop cannot touch its pixels.
    QPainter peintre(&face);
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(12);
    police.setBold(true);
    peintre.setFont(police);
    peintre.setPen(Qt::black);
    peintre.drawText(face.rect(), Qt::AlignCenter | Qt::TextSingleLine, legende);
    return QPixmap::fromImage(face);
}

CIhmQ2BarFct::CIhmQ2BarFct(const QString& titre, std::function<void(uint32_t, QWidget*)> clic, QWidget* parent)
    : QToolBar(titre, parent)
{
    setMinimumHeight(kHauteur);
    setStyleSheet(QStringLiteral("QToolBar { background: rgb(49, 101, 156); border: 0px; }"
                                 "QToolButton { border: 0px; padding: 1px 4px; }"));
    for (const SBouton& b : kBoutons) {
        const QString legende = QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(b.legende)));
        QIcon icone;
        const QPixmap normal = Face(IDB_NORMAL, legende);
        const QPixmap enfonce = Face(IDB_ENFONCE, legende);
        icone.addPixmap(normal, QIcon::Normal, QIcon::Off);
        // Hover and selection share the pressed picture.
        icone.addPixmap(enfonce, QIcon::Active, QIcon::Off);
        icone.addPixmap(enfonce, QIcon::Selected, QIcon::Off);
        icone.addPixmap(Face(IDB_INACTIF, legende), QIcon::Disabled, QIcon::Off);
        auto* bouton = new QToolButton(this);
        // The id in decimal, such as "32961", lets the button be found by object name.
        bouton->setObjectName(QString::number(b.id));
        bouton->setIcon(icone);
        bouton->setIconSize(normal.size());
        // The bar would shrink its buttons' faces to its own icon size.
        setIconSize(normal.size());
        bouton->setAutoRaise(true);
        bouton->setToolTip(legende);
        // The callback and the id are copied into the lambda, since the parameter and the loop
        // variable are gone when a click comes.
        connect(bouton, &QToolButton::clicked, this, [clic, id = b.id, bouton] {
            if (clic)
                clic(id, bouton);
        });
        addWidget(bouton);
        m_boutons[b.id] = bouton;
    }
}

QToolButton* CIhmQ2BarFct::GetBouton(uint32_t id) const
{
    // A lookup with find leaves the map unchanged for an unknown id.
    const auto it = m_boutons.find(id);
    return it == m_boutons.end() ? nullptr : it->second;
}

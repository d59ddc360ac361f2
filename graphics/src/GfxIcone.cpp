#include "graphics/GfxIcone.h"

#include "blocks/FctBase.h"
#include "core/BaseKinds.h"
#include "platform/Text.h"

#include <QFont>
#include <QPainter>

namespace {

constexpr COLORREF kBlanc = 0xFFFFFF;
constexpr COLORREF kNoir = 0x000000;

} // namespace

CGfxIcone::CGfxIcone()
{
    m_nKind = OBJ_GFX_ICONE;
}

CGfxIcone::~CGfxIcone() = default;

QImage CGfxIcone::ImageBloc(CFctBase* bloc)
{
    if (!bloc)
        return {};
    if (const uint32_t id = bloc->GetBitmap())
        if (GfxImage image = LoadBitmapResource(id); image && !image->isNull())
            return *image;
    // A type without a picture of its own shows its name on white, so that
    // no icon of the palette is ever empty.
    QImage image(kTailleDefaut, kTailleDefaut, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    peintre.setPen(QColor(0, 44, 99));
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(9);
    police.setBold(true);
    peintre.setFont(police);
    QString nom = QString::fromStdString(platform::Cp1252ToUtf8(bloc->GetNomType()));
    nom.replace('_', ' ');
    peintre.drawText(QRect(1, 1, kTailleDefaut - 2, kTailleDefaut - 2),
        Qt::AlignCenter | Qt::TextWrapAnywhere, nom);
    return image;
}

void CGfxIcone::SetFonction(CFctBase* bloc)
{
    m_pBloc = bloc;
    m_image = ImageBloc(bloc);
    if (!m_image.isNull())
        SetSize(CSize(m_image.width(), m_image.height()));
    MoveTo(CPoint(0, 0));
}

void CGfxIcone::Draw(CDC& dc)
{
    dc.SetBkMode(TRANSPARENT);
    if (!m_image.isNull()) {
        dc.FillSolidRect(m_rect, kBlanc);
        DrawBitmap(&m_image, dc, m_rect, true, true, kBlanc, m_nNumerateur, m_nDenominateur);
    }
    const CPen pen(PS_SOLID, std::max(1, m_nNumerateur / std::max<int>(1, m_nDenominateur)), kNoir);
    const CPen ancienPen = dc.SelectObject(pen);
    const CBrush ancienneBrosse = dc.SelectObject(CBrush::Null());
    dc.Rectangle(m_rect);
    dc.SelectObject(ancienneBrosse);
    dc.SelectObject(ancienPen);
}

const char* CGfxIcone::GetLibelle()
{
    if (!m_pBloc)
        return nullptr;
    m_strLibelle = m_pBloc->GetLibelle();
    if (m_strLibelle.empty())
        m_strLibelle = m_pBloc->GetNomType();
    return m_strLibelle.c_str();
}

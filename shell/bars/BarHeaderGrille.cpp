/*
 * Hands the base toolbar a single button and paints its background in two steps: the fill first,
 * then the column titles through the callback kept in m_titres.
 */
#include "bars/BarHeaderGrille.h"

#include <QPainter>

namespace {

std::vector<SQ2ItemBarre> Items()
{
    using B = CIhmQ2BarHeaderGrille;
    // One button, the same picture in every state.
    return {{nullptr, B::IDB_SAISIE_QUARN, B::IDB_SAISIE_QUARN, B::IDB_SAISIE_QUARN, B::IDB_SAISIE_QUARN,
        B::ID_SAISIE_QUARN, 0, 0, 1}};
}

} // namespace

CIhmQ2BarHeaderGrille::CIhmQ2BarHeaderGrille(FnCommande commande, FnTitres titres, QWidget* parent)
    : CIhmQ2ToolBar(QString(), Items(), std::move(commande), parent), m_titres(std::move(titres))
{
    setMovable(false);
    setFloatable(false);
    m_nHauteur = kHauteur;
    CreateBar();
}

void CIhmQ2BarHeaderGrille::PeindreFond(QPainter& peintre, const QRect& client)
{
    peintre.fillRect(client, GetFond());
    if (!m_titres)
        return;
    peintre.save();
    // bottom() is the last row inside the rectangle, hence the + 1: a client of rows 0 to 29 gives
    // a band from row 10 to row 29.
    m_titres(peintre, *Contenu(), QRect(client.left(), client.bottom() + 1 - kHauteurTitres, client.width(),
                                          kHauteurTitres));
    peintre.restore();
}

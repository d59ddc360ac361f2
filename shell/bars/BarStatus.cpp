/*
 * Builds one of two item tables, depending on whether a gauge maker is given, and ends both with
 * the same run of reference buttons. InitItems calls the maker and puts the gauge into slot 1. The
 * reference buttons start hidden; SetTexte fills one and shows or hides it by whether its text is
 * empty, and GetTexte reads the caption back.
 */
#include "bars/BarStatus.h"

#include <QPainter>

namespace {

using B = CIhmQ2BarStatus;

SQ2ItemBarre Bouton(uint32_t id, uint32_t normal, uint32_t enfonce, uint32_t survol, uint32_t inactif)
{
    return {nullptr, normal, enfonce, survol, inactif, id, 0, 0, 1};
}

SQ2ItemBarre Texte(uint32_t id)
{
    SQ2ItemBarre item;
    item.id = id;
    return item;
}

SQ2ItemBarre Vide(uint32_t largeur)
{
    SQ2ItemBarre item;
    item.largeur = largeur;
    return item;
}

std::vector<SQ2ItemBarre> Items(bool jauge)
{
    const SQ2ItemBarre fin[] = {
        Vide(kQ2Etire | 15), Vide(15), Texte(B::ID_MODULE), Texte(B::ID_EXTENSION1), Texte(B::ID_EXTENSION2),
        Texte(B::ID_EXTENSION3), Vide(15)};
    std::vector<SQ2ItemBarre> items;
    if (!jauge) {
        items = {Vide(15), Bouton(B::ID_CONFIGURATION, 845, 844, 844, 843), Bouton(B::ID_MAGNETO, 488, 487, 488, 487)};
    } else {
        // Each show/hide button shows its normal face under the mouse and
        // its pressed face when disabled.
        const auto affichage = [](uint32_t id, uint32_t normal, uint32_t enfonce) {
            return Bouton(id, normal, enfonce, normal, enfonce);
        };
        // The empty slot at index 1 is the gauge's: InitItems writes to m_items[1], so it has to
        // stay second.
        items = {Vide(15), Vide(0), Vide(15), Vide(15), Bouton(B::ID_CONFIGURATION, 845, 844, 844, 843),
            affichage(B::ID_ENTREES, 480, 479), affichage(B::ID_TOUCHES, 484, 483), affichage(B::ID_BOBINES, 478, 477),
            affichage(B::ID_SORTIES, 482, 481), affichage(B::ID_ANALOGIQUES, 501, 500),
            affichage(B::ID_BLOCS, 486, 485), affichage(B::ID_MAGNETO, 488, 487)};
    }
    items.insert(items.end(), std::begin(fin), std::end(fin));
    return items;
}

} // namespace

// The base class is initialised before m_jauge, so Items still sees the maker before it is moved
// from.
CIhmQ2BarStatus::CIhmQ2BarStatus(const QString& titre, FnCommande commande, FnJauge jauge, QWidget* parent)
    : CIhmQ2ToolBar(titre, Items(bool(jauge)), std::move(commande), parent), m_jauge(std::move(jauge))
{
    m_nHauteur = kHauteur;
    SetFond(QColor(0, 44, 99));
    // InitItems is virtual and reads m_jauge, so whatever leads to it has to wait until the base
    // class and the members are constructed.
    CreateBar();
    // A reference shows once it is known.
    for (uint32_t id : {uint32_t(ID_MODULE), uint32_t(ID_EXTENSION1), uint32_t(ID_EXTENSION2), uint32_t(ID_EXTENSION3)})
        ShowItem(id, false);
}

bool CIhmQ2BarStatus::InitItems()
{
    if (!m_jauge)
        return true;
    QWidget* jauge = m_jauge(Contenu());
    // A maker that returns null makes InitItems fail, and slot 1 stays empty.
    if (!jauge)
        return false;
    jauge->setObjectName(QString::number(ID_JAUGE));
    jauge->setFixedSize(kLargeurJauge, kHauteurJauge);
    jauge->setFont(CIhmQ2Button::PoliceBarres());
    jauge->show();
    m_items[1].fenetre = jauge;
    m_items[1].id = ID_JAUGE;
    return true;
}

void CIhmQ2BarStatus::SetTexte(uint32_t id, const QString& texte)
{
    auto* bouton = qobject_cast<CIhmQ2Button*>(GetItem(id));
    if (!bouton)
        return;
    bouton->SetCaption(texte);
    bouton->setText(texte);
    // An empty reference takes no room.
    ShowItem(id, !texte.isEmpty());
}

QString CIhmQ2BarStatus::GetTexte(uint32_t id) const
{
    auto* bouton = qobject_cast<CIhmQ2Button*>(GetItem(id));
    return bouton ? bouton->GetCaption() : QString();
}

void CIhmQ2BarStatus::HideAffichageButtons()
{
    // The module and extension references and the gauge are not in this list and keep their state.
    for (uint32_t id : {uint32_t(ID_CONFIGURATION), uint32_t(ID_ENTREES), uint32_t(ID_TOUCHES), uint32_t(ID_BOBINES),
             uint32_t(ID_SORTIES), uint32_t(ID_BLOCS), uint32_t(ID_ANALOGIQUES), uint32_t(ID_MAGNETO)})
        ShowItem(id, false);
}

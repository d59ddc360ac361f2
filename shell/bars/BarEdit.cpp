/*
 * Builds a bar of four view buttons between a fixed gap and a stretching one. The constructor
 * hands the item table to the base class, sets the background picture if it loads, then creates
 * the bar; InitItems captions each button with the text of its command's action.
 */
#include "bars/BarEdit.h"

#include "graphics/GfxBitmapFns.h"

#include <QAction>

namespace {

// A menu text without its mnemonic marks ("&&" stands for "&").
QString SansMnemonique(const QString& texte)
{
    QString resultat;
    for (int i = 0; i < texte.size(); ++i) {
        // Skips the mark and keeps what follows, so "&Cut && Paste" gives "Cut & Paste"; a lone
        // mark at the end stays.
        if (texte[i] == QLatin1Char('&') && i + 1 < texte.size())
            ++i;
        resultat += texte[i];
    }
    return resultat;
}

std::vector<SQ2ItemBarre> Items()
{
    using B = CIhmQ2BarEdit;
    std::vector<SQ2ItemBarre> items(6);
    items[0].largeur = 6;
    const uint32_t ids[] = {B::ID_SAISIE_QUARN, B::ID_SAISIE_LADDER, B::ID_PARAMETRES, B::ID_TEXTES};
    for (size_t i = 0; i < 4; ++i)
        items[i + 1] = {nullptr, B::IDB_NORMAL, B::IDB_ENFONCE, B::IDB_SURVOL, B::IDB_INACTIF, ids[i], 0, 0, 1};
    items[5].largeur = kQ2Etire | 6;
    return items;
}

} // namespace

CIhmQ2BarEdit::CIhmQ2BarEdit(FnCommande commande, QWidget* parent)
    : CIhmQ2ToolBar(QString(), Items(), std::move(commande), parent)
{
    const GfxImage motif = LoadBitmapResource(IDB_FOND);
    if (motif && !motif->isNull())
        SetMotifFond(*motif);
    CreateBar();
}

bool CIhmQ2BarEdit::InitItems()
{
    // Each tab carries its view's name in black, whatever its face.
    for (const SQ2ItemBarre& item : m_items) {
        // Gaps, an empty m_commande and a command without an action all end in a null action, and
        // the item keeps no caption.
        auto* bouton = qobject_cast<CIhmQ2Button*>(item.fenetre);
        QAction* action = bouton && m_commande ? m_commande(item.id) : nullptr;
        if (!action)
            continue;
        const QString legende = SansMnemonique(action->text());
        bouton->PaintCaption(legende, {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 0)});
        bouton->setText(legende);
    }
    return true;
}

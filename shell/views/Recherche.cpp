#include "views/Recherche.h"

#include "views/BaseView.h"

#include "blocks/FctGraphe.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxLdCellule.h"
#include "graphics/GfxLien.h"
#include "graphics/GfxNote.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Texts of the find dialog.
enum : uint32_t {
    IDS_TITRE_RECHERCHE = 61900,
    IDS_TEXTE_RECHERCHE = 61901,
    IDS_MOT_ENTIER = 61902,
    IDS_CASSE = 61903,
    IDS_SUIVANT = 61904,
};

// The rectangle that frames a found object where the view shows it: just
// inside a block or a cell, around a pin. The view's pixels, whatever the
// zoom: a rung cell is laid out at the view's zoom already, a block scaled
// from its sheet units.
CRect RectMarque(CGfxObjet* objet)
{
    CRect rect = objet->GetRect();
    if (objet->GetKind() != OBJ_GFX_CONNEXION)
        rect.DeflateRect(2, 2);
    return rect;
}

QString Texte(uint32_t id)
{
    return QString::fromStdString(platform::Cp1252ToUtf8(LoadLangString(id)));
}

} // namespace

CIhmDlgRecherche::CIhmDlgRecherche(const QString& texte, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("CIhmDlgRecherche");
    setWindowTitle(Texte(IDS_TITRE_RECHERCHE));
    auto* layout = new QVBoxLayout(this);
    auto* champs = new QFormLayout;
    m_pTexte = new QLineEdit(texte, this);
    champs->addRow(Texte(IDS_TEXTE_RECHERCHE), m_pTexte);
    layout->addLayout(champs);
    m_pEntier = new QCheckBox(Texte(IDS_MOT_ENTIER), this);
    m_pCasse = new QCheckBox(Texte(IDS_CASSE), this);
    layout->addWidget(m_pEntier);
    layout->addWidget(m_pCasse);
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* suivant = boutons->addButton(Texte(IDS_SUIVANT), QDialogButtonBox::ActionRole);
    suivant->setDefault(true);
    connect(suivant, &QPushButton::clicked, this, &CIhmDlgRecherche::suivant);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(boutons);
    m_pTexte->selectAll();
}

QString CIhmDlgRecherche::GetTexte() const
{
    return m_pTexte->text();
}

bool CIhmDlgRecherche::IsCasse() const
{
    return m_pCasse->isChecked();
}

bool CIhmDlgRecherche::IsMotEntier() const
{
    return m_pEntier->isChecked();
}

// ---------------------------------------------------------------------------

CIhmRecherche::CIhmRecherche() = default;

CIhmRecherche::~CIhmRecherche() = default;

std::vector<CGfxObjet*> CIhmRecherche::Chercher(CIhmBaseView& vue, CIhmProjetDoc& doc, const std::string& texte,
    bool casse, bool entier)
{
    std::vector<CGfxObjet*> trouves;
    const auto ajouter = [&trouves](CGfxObjet* objet) {
        if (std::find(trouves.begin(), trouves.end(), objet) == trouves.end())
            trouves.push_back(objet);
    };
    // In the rungs: the cells that hold an element, by their text, then the
    // rows' comments, by theirs.
    if (doc.GetLangage() == FCT_LANGAGE_LADDER) {
        for (uint32_t kind : {uint32_t(OBJ_GFX_LD_CELLULE), uint32_t(OBJ_GFX_LD_TEXTE)})
            for (POSITION pos = vue.GetGestVue().GetHeadPosition(); pos;) {
                auto* objet = dynamic_cast<CGfxObjet*>(vue.GetGestVue().GetNext(pos));
                if (!objet || objet->GetKind() != kind)
                    continue;
                if (auto* cellule = dynamic_cast<CGfxLdCellule*>(objet)) {
                    if (cellule->GetFonction()
                        && CFctGraphe::TexteCorrespond(cellule->GetTexte(true), texte, casse, entier))
                        ajouter(objet);
                } else if (auto* commentaire = dynamic_cast<CGfxLdTexte*>(objet)) {
                    if (CFctGraphe::TexteCorrespond(commentaire->GetTexteNote(), texte, casse, entier))
                        ajouter(objet);
                }
            }
    }
    // The program's blocks, by their name and their comment.
    if (CFctGraphe* graphe = doc.GetGraphe()) {
        CBaseGestObjet blocs(false);
        graphe->FindTexte(texte, blocs, casse, entier, doc.GetLangage() == FCT_LANGAGE_LADDER ? 1 : 2);
        for (POSITION pos = blocs.GetHeadPosition(); pos;)
            if (CGfxObjet* objet = GfxObjetOf(CBaseGestObjet::GetNext(pos)); objet && vue.GetGestVue().Find(objet))
                ajouter(objet);
        blocs.RemoveAll();
    }
    if (doc.GetLangage() == FCT_LANGAGE_FBD)
        for (POSITION pos = vue.GetGestVue().GetHeadPosition(); pos;)
            if (auto* lien = dynamic_cast<CGfxLien*>(vue.GetGestVue().GetNext(pos)))
                for (bool fin : {false, true})
                    if (CGfxConnexion* pin = lien->FindByPinName(texte, casse, entier ? 2 : 0, fin))
                        ajouter(pin);
    return trouves;
}

bool CIhmRecherche::Suivant(CIhmBaseView& vue, CIhmProjetDoc& doc, const std::string& texte, bool casse,
    bool entier)
{
    // A changed text or option searches again; otherwise the search goes on
    // from the current result.
    if (!m_bListe || texte != m_strTexte || casse != m_bCasse || entier != m_bEntier) {
        Effacer();
        for (CGfxObjet* objet : Chercher(vue, doc, texte, casse, entier))
            m_Trouves.emplace_back(objet, objet->GetId());
        m_bListe = true;
        m_strTexte = texte;
        m_bCasse = casse;
        m_bEntier = entier;
        m_nIndex = 0;
    }
    while (m_nIndex < m_Trouves.size() && !IsObjetAlive(m_Trouves[m_nIndex].first, m_Trouves[m_nIndex].second))
        ++m_nIndex;
    if (m_Trouves.empty() || m_nIndex >= m_Trouves.size()) {
        MessageBoxLang(m_Trouves.empty() ? IDS_AUCUN_BLOC : IDS_PAS_AUTRE);
        return false;
    }
    Marquer(vue, m_Trouves[m_nIndex++].first);
    return true;
}

void CIhmRecherche::Marquer(CIhmBaseView& vue, CGfxObjet* objet)
{
    vue.DeselectAll(true);
    if (objet->GetKind() != OBJ_GFX_CONNEXION)
        vue.SelectObjet(objet);
    vue.MontreObjet(objet);
    // The found object's selection frame, handles included, shows at once,
    // while the dialog stays open.
    vue.InvalidateSelection(false);
    // One marker at a time: the one before goes from its view.
    if (m_pMarqueur && m_pVueMarqueur) {
        if (m_pVueMarqueur == &vue)
            vue.InvalidateRectLogique(m_pMarqueur->GetRect());
        else
            m_pVueMarqueur->viewport()->update();
    }
    // The marker frames it, in blue, where the view shows it: it keeps the
    // view's pixels (zoom 1/1) and follows its object at each paint.
    m_pMarqueur = CreateGfxObjFound(CPoint(), CSize(), 0xFF0000, 2, 1);
    m_pMarqueur->SetRectLogique(RectMarque(objet));
    m_nKindMarqueur = vue.GetKind();
    m_pObjetMarque = objet;
    m_nIdMarque = objet->GetId();
    m_pVueMarqueur = &vue;
    CRect rect = m_pMarqueur->GetRect();
    rect.InflateRect(20, 20);
    vue.InvalidateRectLogique(rect);
}

void CIhmRecherche::Effacer()
{
    m_Trouves.clear();
    m_bListe = false;
    m_nIndex = 0;
    m_pMarqueur.reset();
    m_nKindMarqueur = 0x10000000;
    m_pObjetMarque = nullptr;
    m_pVueMarqueur = nullptr;
}

CGfxObjFound* CIhmRecherche::GetMarqueur(uint32_t kindVue) const
{
    if (!m_pMarqueur || kindVue != m_nKindMarqueur)
        return nullptr;
    // The view lays its objects out again as its window is sized (the
    // rungs' columns follow its width) and zoomed: the marker follows its
    // object.
    if (!m_pObjetMarque || !IsObjetAlive(m_pObjetMarque, m_nIdMarque))
        return nullptr;
    const CRect rect = RectMarque(m_pObjetMarque);
    if (rect != m_pMarqueur->GetRectLogique())
        m_pMarqueur->SetRectLogique(rect);
    return m_pMarqueur.get();
}

bool CIhmBaseView::ChercherSuivant(CIhmRecherche& recherche, const std::string& texte, bool casse, bool entier)
{
    return GetDocument() && recherche.Suivant(*this, *GetDocument(), texte, casse, entier);
}

void CIhmBaseView::MarquerTrouve(CIhmRecherche& recherche, CGfxObjet* objet)
{
    recherche.Marquer(*this, objet);
}

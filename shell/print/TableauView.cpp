// The summary table of a print job: entries, pagination and drawing.
#include "print/TableauView.h"

#include "print/PrintInfo.h"

#include "abi/ProgramImage.h"
#include "blocks/FctBase.h"
#include "blocks/FctDevTextes.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctParamBox.h"
#include "core/BaseAbonne.h"
#include "core/BaseGestObjet.h"
#include "core/BaseKinds.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"
#include "graphics/GfxFctDc.h"
#include "graphics/GfxFonction.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

enum : uint32_t { IDS_MODULE = 38130, IDS_PROPRIETES = 36002 };

// Ladder element types the table's choices tell apart.
enum : uint16_t { kTypeGrille = 159, kTypeEntree = 161, kTypeSortie = 166, kTypeTexte = 154 };

bool EstUtilise(CFctBase* bloc)
{
    CBaseGestObjet cellules(false);
    CollectAbonnes(bloc, &cellules, 1, OBJ_GFX_LD_CELLULE);
    const bool utilise = cellules.GetCount() > 0;
    cellules.RemoveAll();
    return utilise;
}

// A block's picture and title: those of the setting its box on the sheet
// shows, or of setting 0 without a box (a ladder element, whose picture is
// not of the sheet's kind).
struct SImageBloc {
    uint32_t image = 0;
    std::string titre;
};
SImageBloc ImageBloc(CFctBase* bloc)
{
    CBaseGestObjet boites(false);
    CollectAbonnes(bloc, &boites, 1, OBJ_GFX_FONCTION);
    const auto* boite = dynamic_cast<const CGfxFonction*>(boites.GetHead());
    boites.RemoveAll();
    if (!boite)
        return {bloc->GetBitmap(), bloc->GetLibelleLigne(0)};
    // The line of the description of the picture chosen: the one that
    // also titles the block's sheet.
    const uint8_t reglage = boite->GetParamByte();
    return {bloc->GetBitmapEntree(reglage), bloc->GetLibelleLigne(reglage)};
}

// Text measured on one line (tabs expanded when asked).
CSize Mesure(CDC& dc, const std::string& texte, unsigned format)
{
    CRect r(0, 0, 0, 0);
    dc.DrawText(texte, r, format | DT_CALCRECT);
    return CSize(r.Width(), r.Height());
}

void Ligne(CDC& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

} // namespace

CIhmTableauView::CIhmTableauView(CIhmProjetDoc& doc, const CIhmPrintInfo& info) : m_Doc(doc), m_Info(info)
{
    m_nKind = kKind;
    // Made hidden by the print job, which gives it the page body's size.
    SetScrollSizes(CSize(400, 400));
    Rassembler();
}

bool CIhmTableauView::EstListe(CFctBase* bloc) const
{
    if (m_Doc.GetLangage() != FCT_LANGAGE_LADDER)
        return true;
    const uint16_t type = bloc->GetType();
    if (type == kTypeGrille)
        return false;
    if (m_Info.m_bTableauTout)
        return true;
    const uint8_t choix = type == kTypeEntree || type == kTypeSortie ? m_Info.m_nChoixES
        : type == kTypeTexte                                         ? m_Info.m_nChoixTextes
                                                                     : m_Info.m_nChoixAutres;
    return choix == 0 || (choix == 1 && EstUtilise(bloc));
}

void CIhmTableauView::Rassembler()
{
    if (CFctGraphe* graphe = m_Doc.GetGraphe()) {
        CBaseGestObjet& blocs = graphe->GetBlocs();
        for (POSITION pos = blocs.GetHeadPosition(); pos != nullptr;)
            if (auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos)); bloc && EstListe(bloc))
                m_Blocs.push_back(bloc);
        std::stable_sort(m_Blocs.begin(), m_Blocs.end(),
            [](CFctBase* a, CFctBase* b) { return a->GetNumero() < b->GetNumero(); });
    }
    if (CDevQ2* module = m_Doc.GetModule()) {
        m_Devices.push_back({LoadLangString(IDS_MODULE) + " : " + module->GetLibelle(), module, {}});
        // The extensions, the first kind before the second.
        for (uint32_t type : {2u, 3u}) {
            for (POSITION pos = module->GetHeadPosition(); pos != nullptr;) {
                auto* extension = dynamic_cast<CDevExtension*>(CBaseGestObjet::GetNext(pos));
                if (extension && extension->GetType() == type) {
                    m_Devices.push_back({extension->GetTypeText() + " : " + extension->GetLibelle(), extension, {}});
                    break;
                }
            }
        }
    }
    m_Devices.push_back({LoadLangString(IDS_PROPRIETES), nullptr, m_Doc.GetModuleIdentite()});
}

CFont& CIhmTableauView::Fonte(CDC& dc)
{
    if (!m_bFonte) {
        m_Fonte.CreatePointFont(CIhmPrintInfo::kFontePoints, "Arial", &dc);
        m_bFonte = true;
    }
    return m_Fonte;
}

CIhmTableauView::SMesureBloc CIhmTableauView::MesurerBloc(CDC& dc, CFctBase* bloc)
{
    SMesureBloc mesure;
    CGfxFctDc fctDc(dc);
    int largeurImage = 0;
    int hauteurImage = 0;
    fctDc.GetBitmapSize(ImageBloc(bloc).image, largeurImage, hauteurImage);
    // Measured in an empty rectangle, every word of the comment is a line.
    CRect commentaire(0, 0, 0, 0);
    if (!bloc->IsCommentaireVide())
        dc.DrawText(bloc->GetCommentaire(), commentaire, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
    // The row holds the picture and the comment, and at least its name's
    // line: a block without a picture keeps its name and title readable.
    const int texte = Mesure(dc, bloc->GetNom(), DT_SINGLELINE).cy;
    mesure.hauteurLigne = std::max({hauteurImage, commentaire.Height(), texte});
    bloc->CalcRectParam(fctDc, mesure.param);
    mesure.largeurParam = mesure.param.Width();
    mesure.hauteurParam = mesure.param.Height();
    // An area wider than the page (a display's screen picture) is drawn
    // shrunk to the page's width, from x = 1 to a right rule on the page.
    const int place = GetTotalSize().cx - 3;
    if (place > 0 && mesure.largeurParam > place) {
        mesure.echelle = double(place) / mesure.largeurParam;
        mesure.largeurParam = place;
        mesure.hauteurParam = static_cast<int>(std::ceil(mesure.param.Height() * mesure.echelle));
    }
    return mesure;
}

CSize CIhmTableauView::MesurerCorps(CDC& dc, const SDevice& device)
{
    if (device.device == nullptr)
        return Mesure(dc, device.corps, DT_EXPANDTABS);
    CGfxFctDc fctDc(dc);
    SFctRect rect;
    GetTextRectDevice(*device.device, fctDc, rect, TexteProjet());
    return CSize(rect.Width(), rect.Height());
}

void CIhmTableauView::DessinerCorps(CDC& dc, const SDevice& device, const CRect& rect)
{
    if (device.device == nullptr) {
        dc.DrawText(device.corps, rect, DT_EXPANDTABS);
        return;
    }
    CGfxFctDc fctDc(dc);
    DrawTexteDevice(*device.device, fctDc, SFctRect{rect.left, rect.top, rect.right, rect.bottom}, TexteProjet());
}

SDevTexteProjet CIhmTableauView::TexteProjet()
{
    SDevTexteProjet projet;
    projet.langage = m_Doc.GetLangage();
    if (const SFctEntete* entete = m_Doc.GetGraphe() ? m_Doc.GetGraphe()->GetEntete() : nullptr) {
        static_assert(sizeof(SEnteteProgramme) == sizeof(entete->octets), "the graph's header is the program header");
        std::memcpy(&m_Entete, entete->octets.data(), sizeof(SEnteteProgramme));
        projet.entete = &m_Entete;
    }
    projet.heureEte = m_Doc.GetHeureEte().data();
    return projet;
}

int CIhmTableauView::HauteurDevice(CDC& dc, const SDevice& device)
{
    return Mesure(dc, device.titre, DT_SINGLELINE | DT_EXPANDTABS).cy + 1 + MesurerCorps(dc, device).cy + 2;
}

int CIhmTableauView::PaginateTable(CDC& dc)
{
    const CFont ancienne = dc.SelectObject(Fonte(dc));
    m_Debuts.assign(1, SDebut{});
    int y = 1;
    int surPage = 0;
    // One entry: carried to the next page when it passes the page's end and
    // the page holds something already; else it stays, and the gap follows.
    const auto placer = [&](int hauteur, SDebut debut) {
        y += hauteur;
        if (y > m_nHauteurPage && surPage > 0) {
            m_Debuts.push_back(debut);
            y = 1 + hauteur;
            surPage = 0;
        }
        y += kEcart;
        ++surPage;
    };
    for (size_t b = 0; b < m_Blocs.size(); ++b) {
        const SMesureBloc m = MesurerBloc(dc, m_Blocs[b]);
        placer(m.hauteurLigne + (m.hauteurParam > 0 ? m.hauteurParam + 1 : 0), SDebut{b, 0});
    }
    for (size_t d = 0; d < m_Devices.size(); ++d)
        placer(HauteurDevice(dc, m_Devices[d]), SDebut{m_Blocs.size(), d});
    dc.SelectObject(ancienne);
    return static_cast<int>(m_Debuts.size());
}

void CIhmTableauView::OnDraw(CDC& dc, int page)
{
    if (page < 1 || static_cast<size_t>(page) > m_Debuts.size())
        return;
    // The entries as one sequence: the blocks, then the devices.
    const size_t nbBlocs = m_Blocs.size();
    const auto rang = [nbBlocs](const SDebut& d) { return d.bloc < nbBlocs ? d.bloc : nbBlocs + d.device; };
    const size_t premier = rang(m_Debuts[static_cast<size_t>(page - 1)]);
    const size_t fin = static_cast<size_t>(page) < m_Debuts.size() ? rang(m_Debuts[static_cast<size_t>(page)])
                                                                   : nbBlocs + m_Devices.size();
    const CFont ancienne = dc.SelectObject(Fonte(dc));
    const int mode = dc.SetBkMode(TRANSPARENT);
    const COLORREF couleur = dc.SetTextColor(0x000000);
    int y = 1;
    bool blocDessine = false;
    for (size_t i = premier; i < fin; ++i) {
        int bas = 0;
        if (i < nbBlocs) {
            bas = DessinerBloc(dc, m_Blocs[i], y);
            blocDessine = true;
        } else {
            const size_t d = i - nbBlocs;
            const int gauche = blocDessine ? 1 : 0;
            bas = DessinerDevice(dc, m_Devices[d], y, d + 1 == m_Devices.size() ? gauche + 1 : gauche);
        }
        // Once an entry passes the page's end, nothing more is drawn.
        if (bas > m_nHauteurPage)
            break;
        y = bas + kEcart;
    }
    dc.SetTextColor(couleur);
    dc.SetBkMode(mode);
    dc.SelectObject(ancienne);
}

int CIhmTableauView::DessinerBloc(CDC& dc, CFctBase* bloc, int y0)
{
    const SMesureBloc m = MesurerBloc(dc, bloc);
    CGfxFctDc fctDc(dc);
    const int h = m.hauteurLigne;
    const int yB = y0 + h + 1;
    // Name, picture, title, comment, each cell from the right rule of the
    // one before it.
    const std::string nom = bloc->GetNom();
    const int x1 = 1 + 2 * Mesure(dc, nom, DT_SINGLELINE).cx;
    dc.DrawText(nom, CRect(1, y0 + 1, x1, y0 + 1 + h), DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const SImageBloc image = ImageBloc(bloc);
    int largeurImage = 0;
    int hauteurImage = 0;
    fctDc.GetBitmapSize(image.image, largeurImage, hauteurImage);
    const int x2 = x1 + 1 + largeurImage;
    if (largeurImage > 0)
        fctDc.DrawBitmap(image.image, x1 + 1, y0 + 1 + (h - hauteurImage) / 2);
    const std::string& titre = image.titre;
    const int x3 = x2 + 1 + Mesure(dc, titre, DT_SINGLELINE).cx + 10;
    dc.DrawText(titre, CRect(x2 + 1, y0 + 1, x3, y0 + 1 + h), DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    int droite = x3;
    if (!bloc->IsCommentaireVide()) {
        // A comment wider than the rest of the page wraps within it: the
        // row is as tall as one word a line.
        const int x4 = x3 + 1 + Mesure(dc, bloc->GetCommentaire(), 0).cx + 10;
        const int bord = std::max(x3 + 1, GetTotalSize().cx - 1);
        dc.DrawText(bloc->GetCommentaire(), CRect(x3 + 1, y0 + 1, std::min(x4, bord), y0 + 1 + h),
            x4 > bord ? DT_CENTER | DT_WORDBREAK : DT_CENTER);
        droite = std::min(x4, bord);
    }
    // The parameter area runs from x = 1: its right rule stands past it,
    // clear of the text that ends its widest line.
    const int xR = std::max(droite, 1 + m.largeurParam);
    for (int x : {0, x1, x2, xR})
        Ligne(dc, x, y0, x, yB);
    if (droite != x3)
        Ligne(dc, x3, y0, x3, yB);
    Ligne(dc, 0, y0, xR, y0);
    Ligne(dc, 0, yB, xR, yB);
    // The parameter area under the row, closed by its own rules.
    SFctRect param = m.param;
    param.Offset(1 - param.left, yB + 1 - param.top);
    const int niveau = dc.SaveDC();
    dc.ScaleDrawing(CPoint(param.left, param.top), m.echelle);
    bloc->DrawParam(fctDc, param);
    dc.RestoreDC(niveau);
    const int bas = yB + m.hauteurParam + 2;
    Ligne(dc, 0, yB, 0, bas);
    Ligne(dc, xR, yB, xR, bas);
    Ligne(dc, 0, bas, xR, bas);
    return yB + m.hauteurParam + 1;
}

int CIhmTableauView::DessinerDevice(CDC& dc, const SDevice& device, int y0, int gauche)
{
    const CSize titre = Mesure(dc, device.titre, DT_SINGLELINE | DT_EXPANDTABS);
    const CSize corps = MesurerCorps(dc, device);
    const int yTitre = y0 + 1 + titre.cy;
    dc.DrawText(device.titre, CRect(gauche, y0 + 1, gauche + titre.cx + 10, yTitre),
        DT_SINGLELINE | DT_LEFT | DT_EXPANDTABS);
    DessinerCorps(dc, device, CRect(gauche, yTitre, gauche + corps.cx + 10, yTitre + corps.cy));
    const int xR = gauche + std::max(titre.cx, corps.cx) + 10;
    const int bas = yTitre + corps.cy;
    Ligne(dc, 0, y0, xR, y0);
    Ligne(dc, 0, yTitre, xR, yTitre);
    Ligne(dc, 0, bas, xR, bas);
    Ligne(dc, 0, y0, 0, bas);
    Ligne(dc, xR, y0, xR, bas);
    return bas;
}

#include "graphics/GfxLien.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "blocks/FctBase.h"
#include "blocks/FctPasseGraphiques.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/LangString.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxNote.h"

namespace {

// Margin kept between a pin and the first bend of a backward route.
constexpr int kMarge = 15;
// Step of the searches when the view has no snap grid.
constexpr int kPasDefaut = 12;

bool IsStrictlyInside(int v, int a, int b)
{
    return static_cast<long long>(v - a) * (v - b) < 0;
}

} // namespace

// The routing works along one axis: x for most links, y for data type 3,
// whose pins sit on the bottom edge. Type 3 is routed on transposed
// coordinates with its own pin dimensions.
struct CGfxLien::SAxes {
    bool t = false;
    int largeurPin = GFX_TAILLE_PIN.cx;                    // D' shift of the forward search
    int margeArriere = GFX_TAILLE_PIN.cx + kMarge;         // last bend of a backward route
    int garde = GFX_TAILLE_PIN.cx;                         // room kept before the destination
    CPoint T(const CPoint& p) const { return t ? CPoint(p.y, p.x) : p; }
    CRect T(const CRect& r) const { return t ? CRect(r.top, r.left, r.bottom, r.right) : r; }
};

CGfxLien::CGfxLien()
{
    m_nKind = OBJ_GFX_LIEN;
    m_nLargeurPen = 2;
    m_bCreux = true;
    m_bBordure = false;
}

CGfxLien::~CGfxLien()
{
    // Leaving each pin takes the link out of the block model and, at the
    // source, out of the net (which goes with its last link).
    if (CGfxConnexion* dest = GetDestination()) {
        ::RemoveAbonne(dest, this);
    }
    if (CGfxConnexion* source = GetSource()) {
        ::RemoveAbonne(source, this);
    }
    m_Route.clear();
    m_RouteLogique.clear();
}

CGfxConnexion* CGfxLien::GetSource() const
{
    return m_pSource != nullptr && IsObjetAlive(m_pSource, m_nIdSource) ? m_pSource : nullptr;
}

CGfxConnexion* CGfxLien::GetDestination() const
{
    return m_pDest != nullptr && IsObjetAlive(m_pDest, m_nIdDest) ? m_pDest : nullptr;
}

CGfxGestLien* CGfxLien::GetNet() const
{
    CGfxConnexion* source = GetSource();
    return source != nullptr ? source->GetNet() : nullptr;
}

uint32_t CGfxLien::GetTypeDonnee() const
{
    CGfxConnexion* source = GetSource();
    return source != nullptr ? source->GetTypeDonnee() : 0;
}

uint32_t CGfxLien::GetTypeConnexion() const
{
    CGfxConnexion* source = GetSource();
    return source != nullptr ? source->GetType() : 0;
}

bool CGfxLien::AreLiensVisibles() const
{
    CGfxGestLien* net = GetNet();
    return net == nullptr || net->AreLiensVisibles();
}

void CGfxLien::SetLiensVisibles(bool visibles)
{
    if (CGfxGestLien* net = GetNet()) {
        net->SetLiensVisibles(visibles);
    }
}

CGfxLien* CGfxLien::Create(CGfxConnexion* source, CGfxConnexion* destination, bool check)
{
    auto* lien = new CGfxLien();
    ::AddAbonne(source, lien);
    ::AddAbonne(destination, lien);
    const uint32_t type = lien->GetTypeDonnee();
    if (type == 3) {
        lien->ComputeRouteType3(0, 0, false);
    } else {
        lien->ComputeRoute(0, 0, false);
    }
    lien->m_nLargeurPen = type == 3 ? 3 : type == 5 ? 1 : 2;
    if (check && !lien->RegisterInModel()) {
        MessageBoxLang(IDS_GFX_LIEN_REFUSE, platform::MB_ICONERROR);
        delete lien;
        return nullptr;
    }
    return lien;
}

bool CGfxLien::RegisterInModel()
{
    CGfxConnexion* source = GetSource();
    CGfxConnexion* dest = GetDestination();
    CFctBase* blocSource = source != nullptr ? source->GetBloc() : nullptr;
    CFctBase* blocDest = dest != nullptr ? dest->GetBloc() : nullptr;
    if (blocSource == nullptr || blocDest == nullptr) {
        return false;
    }
    const int i = static_cast<int>(source->GetNumero());
    const int j = static_cast<int>(dest->GetNumero());
    const bool sortie = source->GetType() == GFX_PIN_SORTIE;
    SFctSortieRec* recSortie = sortie ? blocSource->GetSortie(i) : nullptr;
    SFctPinAuxRec* recAux = sortie ? nullptr : blocSource->GetPinAux(i);
    if (recSortie == nullptr && recAux == nullptr) {
        blocSource->RemoveLien(i, static_cast<int>(source->GetType()), nullptr);
        return false;
    }
    const bool refuse = blocDest->IsEntreeConnectee(j) || blocDest->GetEntree(j) == nullptr;
    if (!refuse) {
        if (sortie) {
            blocDest->SetLienEntree(j, recSortie);
        } else {
            blocDest->SetLienEntreeAux(j, recAux);
        }
    }
    if (source->GetNomLien().empty()) {
        source->NommerLien();
    }
    dest->SetNomLien(source->GetNomLien());
    if (refuse) {
        blocDest->RemoveLien(j, FCT_GROUPE_ENTREE, nullptr);
        return false;
    }
    SFctConnexion* entree = blocDest->GetEntree(j);
    SFctConnexion* ajoute = nullptr;
    if (source->GetType() == GFX_PIN_SORTIE) {
        ajoute = blocSource->AddLienSortie(i, entree);
    } else if (source->GetType() == GFX_PIN_AUX) {
        ajoute = blocSource->AddLienPinAux(i, entree);
    } else {
        return true;
    }
    if (ajoute == nullptr) {
        blocDest->RemoveLien(j, FCT_GROUPE_ENTREE, nullptr);
        blocSource->RemoveLien(i, static_cast<int>(source->GetType()), entree);
        return false;
    }
    return true;
}

void CGfxLien::AfterLoad(CBaseBuffer&)
{
    RegisterInModel();
}

void CGfxLien::ComputeRoute(int dx, int dy, bool logique)
{
    Route(dx, dy, logique, false);
}

void CGfxLien::ComputeRouteType3(int dx, int dy, bool logique)
{
    Route(dx, dy, logique, true);
}

std::vector<CRect> CGfxLien::Obstacles() const
{
    std::vector<CRect> obstacles;
    CGfxGestVue* gest = GestVueRoute();
    if (gest == nullptr) {
        return obstacles;
    }
    for (POSITION pos = gest->GetHeadPosition(); pos != nullptr;) {
        CGfxObjet* objet = GfxObjetOf(gest->GetNext(pos));
        if (objet == nullptr || objet == m_pSource || objet == m_pDest || !objet->IsVisible()) {
            continue;
        }
        const uint32_t kind = objet->GetKind();
        if (kind != OBJ_GFX_FONCTION && kind != OBJ_GFX_PLOT_ES && kind != OBJ_GFX_CONNEXION) {
            continue;
        }
        // Along an edge is not into the object.
        CRect r = objet->GetRect();
        r.DeflateRect(1, 1);
        if (!r.IsRectEmpty()) {
            obstacles.push_back(r);
        }
    }
    return obstacles;
}

bool CGfxLien::SegmentHeurte(const CPoint& a, const CPoint& b) const
{
    const CRect segment(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
    const auto touche = [&segment](const CRect& r) { return !(r & segment).IsRectEmpty(); };
    if (m_pObstacles != nullptr) {
        return std::any_of(m_pObstacles->begin(), m_pObstacles->end(), touche);
    }
    const std::vector<CRect> obstacles = Obstacles();
    return std::any_of(obstacles.begin(), obstacles.end(), touche);
}

void CGfxLien::PlacerCopie(const std::vector<CPoint>& routeLue)
{
    CGfxConnexion* source = GetSource();
    CGfxConnexion* dest = GetDestination();
    if (source == nullptr || dest == nullptr) {
        return;
    }
    const bool type3 = GetTypeDonnee() == 3;
    // Two bends, or four for a route that goes around (backward, or forward
    // around a block in the way).
    const size_t bends = routeLue.size() == 6 ? 4 : 2;
    if (routeLue.size() == bends + 2) {
        // Each pin moved by the copy's offset, give or take the pixel the
        // zoom rounds each one's place to.
        const CSize ecart = source->GetPointConnexion() - routeLue.front();
        const CSize ecartDest = dest->GetPointConnexion() - routeLue.back();
        if (std::abs(ecartDest.cx - ecart.cx) <= 1 && std::abs(ecartDest.cy - ecart.cy) <= 1) {
            for (size_t i = 0; i < bends; ++i) {
                m_P[i] = routeLue[i + 1] + ecart;
            }
            for (size_t i = bends; i < m_P.size(); ++i) {
                m_P[i] = CPoint();
            }
            // The first bend stays level with the source, the last with the
            // destination (on the other axis for a step's token link).
            const CPoint s = source->GetPointConnexion();
            const CPoint d = dest->GetPointConnexion();
            if (type3) {
                m_P[0].x = s.x;
                m_P[bends - 1].x = d.x;
            } else {
                m_P[0].y = s.y;
                m_P[bends - 1].y = d.y;
            }
            m_bArriere = bends == 4;
            m_S = m_P;
            m_bSegmentDeplace = false;
            m_bDecaleCoudes = false;
            BuildRoutePoints();
            UpdateRect();
            bool libre = true;
            for (size_t i = 1; i < m_Route.size() && libre; ++i) {
                libre = !SegmentHeurte(m_Route[i - 1], m_Route[i]);
            }
            if (libre) {
                return;
            }

        }
    }
    m_Route.clear();
    m_RouteLogique.clear();
    m_bSegmentDeplace = false;
    m_bDecaleCoudes = false;
    Route(0, 0, false, type3);
}

CGfxGestVue* CGfxLien::GestVueRoute() const
{
    CGfxGestLien* net = GetNet();
    return net != nullptr ? net->GetGestVue() : nullptr;
}

void CGfxLien::Route(int dx, int dy, bool logique, bool type3)
{
    CGfxConnexion* source = GetSource();
    CGfxConnexion* dest = GetDestination();
    if (source == nullptr || dest == nullptr) {
        return;
    }
    SAxes ax;
    if (type3) {
        ax.t = true;
        ax.largeurPin = GFX_TAILLE_PIN_TYPE3.cy;
        ax.margeArriere = GFX_TAILLE_PIN_TYPE3.cx + kMarge;
        ax.garde = GFX_TAILLE_PIN.cy;
    }
    if (logique) {
        dx = Z(dx);
        dy = Z(dy);
    }
    const CPoint s = ax.T(source->GetPointConnexion());
    const CPoint d = ax.T(dest->GetPointConnexion());
    const CPoint offset = ax.T(CPoint(dx, dy));
    // The sheet's boxes, pins and terminals, gathered once for the whole
    // search.
    const std::vector<CRect> obstacles = Obstacles();
    m_pObstacles = &obstacles;
    struct SFin {
        const std::vector<CRect>*& p;
        bool& partage;
        ~SFin()
        {
            p = nullptr;
            partage = false;
        }
    } fin{m_pObstacles, m_bPartageReseau};
    const bool ancien = m_bArriere;
    m_bArriere = d.x < s.x;
    for (CPoint& p : m_P) {
        p = ax.T(p);
    }

    // The plain proposal, which also stands in when the sheet cannot tell
    // its obstacles.
    std::array<CPoint, 4> plain{};
    if (!m_bArriere) {
        plain[0] = CPoint(s.x + (d.x - s.x) / 2, s.y);
        plain[1] = CPoint(plain[0].x, d.y);
    } else {
        plain[0] = CPoint(s.x + Z(kMarge), s.y);
        plain[1] = CPoint(plain[0].x, s.y + (d.y - s.y) / 2);
        plain[2] = CPoint(d.x - Z(ax.margeArriere), plain[1].y);
        plain[3] = CPoint(plain[2].x, d.y);
    }
    bool fait = false;
    if (GestVueRoute() != nullptr) {
        fait = m_bArriere ? RouteArriere(ax, s, d) : RouteAvant(ax, s, d);
        // No way of its own that keeps out of the boxes: the link shares the
        // way of its net's wires, for the whole of this routing.
        if (fait && !BendsLibres(ax, s, d, m_bArriere)) {
            m_bPartageReseau = true;
            fait = m_bArriere ? RouteArriere(ax, s, d) : RouteAvant(ax, s, d);
        }
        // A sheet that cannot tell its obstacles (no mask or grid yet)
        // keeps the route's vertical segments where they were, their ends
        // following the pins; a route that has none of its direction yet
        // takes the plain proposal.
        if (!fait && !m_Route.empty() && ancien == m_bArriere) {
            m_P[0].y = s.y;
            if (!m_bArriere) {
                m_P[1] = CPoint(m_P[0].x, d.y);
            } else {
                m_P[1].x = m_P[0].x;
                m_P[2] = CPoint(m_P[3].x, m_P[1].y);
                m_P[3].y = d.y;
            }
            fait = true;
        }
    }
    if (!fait) {
        m_P = plain;
    }
    const std::array<CPoint, 4> propose = m_P;

    const bool neuf = (m_Route.empty() || ancien != m_bArriere) && !m_bDecaleCoudes;
    if (!neuf) {
        std::array<CPoint, 4> k;
        for (size_t i = 0; i < 4; ++i) {
            k[i] = ax.T(m_S[i]);
            if (m_bDecaleCoudes) {
                k[i] = k[i] + offset;
            }
        }
        const int m = Z(2);
        if (!m_bArriere) {
            if (s.x <= k[0].x - m && d.x >= k[1].x + ax.garde) {
                m_P[0].x = k[0].x;
                m_P[1].x = k[1].x;
            }
        } else {
            if (s.x <= k[0].x - m) {
                m_P[0].x = k[0].x;
                m_P[1] = k[1];
            } else {
                m_P[1].y = k[1].y;
            }
            if (d.x >= k[3].x + ax.garde) {
                m_P[2] = k[2];
                m_P[3].x = k[3].x;
            } else {
                m_P[2].y = k[2].y;
            }
        }
        if (m_bDecaleCoudes) {
            for (size_t i = 0; i < 4; ++i) {
                m_S[i] = ax.T(k[i]);
            }
        }
        m_bDecaleCoudes = false;
        // An earlier shape that now runs through a block gives way to the
        // route that goes around it.
        if (!BendsLibres(ax, s, d, m_bArriere)) {
            m_P = propose;
        }
    }
    // A forward route whose one vertical segment cannot avoid the blocks
    // between the pins (a block across both rows) goes around them with four
    // bends, as a backward route does.
    // The mask's cells are coarser than the room beside close blocks (a pin
    // takes the whole cell it reaches into): a way around that keeps out of
    // every box and pin is taken over a single vertical that runs through a
    // box, even where the mask finds a cell of it taken.
    if (!m_bArriere && fait && !BendsLibres(ax, s, d, false)) {
        const std::array<CPoint, 4> avant = m_P;
        const bool avantHors = HorsDesBlocs(ax, s, d, false);
        if (RouteArriere(ax, s, d)
            && (BendsLibres(ax, s, d, true) || (!avantHors && HorsDesBlocs(ax, s, d, true)))) {
            m_bArriere = true;
        } else {
            m_P = avant;
        }
    }
    for (CPoint& p : m_P) {
        p = ax.T(p);
    }
    if (!m_bArriere) {
        m_P[2] = CPoint();
        m_P[3] = CPoint();
    }
    BuildRoutePoints();
    UpdateRect();
}

bool CGfxLien::RouteAvant(const SAxes& ax, CPoint s, CPoint d)
{
    CGfxGestVue* gest = GestVueRoute();
    IGfxVue* vue = gest->GetVue();
    IGfxMasque* masque = gest->GetMasque();
    CIhmZone* zone = gest->GetZoneMasque();
    if (vue == nullptr || masque == nullptr || zone == nullptr || zone->GetPasX() == 0) {
        return false;
    }
    const int vn = vue->GetNumerateur();
    const int vd = std::max(1, static_cast<int>(vue->GetDenominateur()));
    IGfxGrille* grille = vue->GetGrille();
    const bool snap = grille != nullptr && grille->GetPas() > 0;
    int pas = snap ? grille->GetPas() : kPasDefaut;
    const int pasG = zone->GetPasX();
    auto zv = [&](int v) { return v * vn / vd; };
    auto col = [&](const CPoint& p) {
        const SIhmCellule c = zone->GetCellule(ax.T(p));
        return ax.t ? c.nLigne : c.nColonne;
    };
    auto snapV = [&](int v) { return snap ? grille->SnapValue(v) : v; };
    auto libre = [&](const CPoint& a, const CPoint& b) {
        CPoint atteint;
        return masque->FindObstacle(ax.T(a), ax.T(b), atteint) == 0;
    };
    auto atteint = [&](const CPoint& a, const CPoint& b) {
        CPoint pos;
        masque->FindObstacle(ax.T(a), ax.T(b), pos);
        return ax.T(pos);
    };
    auto seul = [&](const CPoint& a, const CPoint& b) { return !OverlapsOtherLink(ax.T(a), ax.T(b)); };
    // The route with its vertical at x runs into no block's box nor pin,
    // its own blocks' included: the cells of the mask are coarser than
    // the room between close pins, and a block's own cells are left out of
    // the mask's tests.
    auto dehors = [&](int x) {
        const CPoint haut(x, s.y);
        const CPoint bas(x, d.y);
        return x > s.x && x < d.x - zv(ax.largeurPin) && !SegmentHeurte(ax.T(s), ax.T(haut))
            && !SegmentHeurte(ax.T(haut), ax.T(bas)) && !SegmentHeurte(ax.T(bas), ax.T(d));
    };

    const int a = (col(s) + 1) * pasG;
    const CPoint dPrime(d.x - zv(ax.largeurPin), d.y);
    const int b = (col(dPrime) - 1) * pasG;
    CPoint p1(a + (b - a) / 2, s.y);
    if (snap) {
        p1.x = snapV(p1.x);
    }
    CPoint p2(p1.x, d.y);
    m_P[0] = p1;
    m_P[1] = p2;
    if (libre(CPoint(a, s.y), p1) && libre(CPoint(b - zv(ax.largeurPin), d.y), p2) && libre(p1, p2) && seul(p1, p2)
        && dehors(p1.x)) {
        return true;
    }
    auto prendre = [&](int x) {
        m_P[0] = CPoint(x, s.y);
        m_P[1] = CPoint(x, d.y);
        return true;
    };
    // Between close pins the vertical keeps a visible gap (the pen's width
    // and more) from any other link's wire, and the rows from the source
    // pin to it and from it to the destination pin neither run along
    // another link's wire nor end right beside one on their line: two
    // wires a pixel apart read as one.
    constexpr int kEcart = 5;
    auto degage = [&](int x) {
        for (int dx = -kEcart; dx <= kEcart; ++dx) {
            if (!seul(CPoint(x + dx, s.y), CPoint(x + dx, d.y))) {
                return false;
            }
        }
        return seul(s, CPoint(x + kEcart, s.y)) && seul(CPoint(x - kEcart, d.y), d);
    };
    const int xr = atteint(CPoint(a, s.y), CPoint(b, s.y)).x;
    const int xl = atteint(CPoint(b, d.y), CPoint(a, d.y)).x;
    if (xl > xr && degage(p1.x) && dehors(p1.x)) {
        return true;
    }
    pas = std::max(1, pas);
    for (int passe = 0; passe < 2 && xl <= xr; ++passe) {
        auto essai = [&](int x) {
            const CPoint haut(x, s.y);
            const CPoint bas(x, d.y);
            return (passe == 1 || libre(haut, bas)) && seul(haut, bas) && dehors(x);
        };
        if (p1.x >= xl) {
            for (int x = snapV(std::min(p1.x, xr)); x >= xl; x -= pas) {
                if (essai(x)) {
                    return prendre(x);
                }
            }
        }
        for (int x = snapV(std::max(p1.x, xl)); x <= xr; x += pas) {
            if (essai(x)) {
                return prendre(x);
            }
        }
    }
    // No column of the mask fits (pins too close for one between them, or
    // cells taken by drawings): the vertical takes the room between the
    // source pin and the destination's pins that no block, pin nor other
    // link takes, on the snap grid where it falls there, else in its
    // middle, the nearest to the proposal first.
    const int gauche = s.x + 1;
    const int droite = d.x - zv(ax.largeurPin) - 1;
    if (gauche <= droite) {
        std::vector<int> colonnes;
        if (snap) {
            for (int x = snapV(gauche); x <= droite; x += pas) {
                if (x >= gauche) {
                    colonnes.push_back(x);
                }
            }
        }
        colonnes.push_back(gauche + (droite - gauche) / 2);
        const auto plusPres = [&](int x1, int x2) { return std::abs(x1 - p1.x) < std::abs(x2 - p1.x); };
        std::stable_sort(colonnes.begin(), colonnes.end(), plusPres);
        for (int x : colonnes) {
            if (degage(x) && dehors(x)) {
                return prendre(x);
            }
        }
        // Then any other place between the pins, when neither the grid nor
        // the middle keeps clear of the other wires.
        colonnes.clear();
        for (int x = gauche; x <= droite; ++x) {
            colonnes.push_back(x);
        }
        std::stable_sort(colonnes.begin(), colonnes.end(), plusPres);
        for (int x : colonnes) {
            if (degage(x) && dehors(x)) {
                return prendre(x);
            }
        }
    }
    return true;
}

bool CGfxLien::HorsDesBlocs(const SAxes& ax, CPoint s, CPoint d, bool quatre) const
{
    const std::vector<CPoint> points = quatre ? std::vector<CPoint>{s, m_P[0], m_P[1], m_P[2], m_P[3], d}
                                              : std::vector<CPoint>{s, m_P[0], m_P[1], d};
    for (size_t i = 1; i < points.size(); ++i) {
        if (SegmentHeurte(ax.T(points[i - 1]), ax.T(points[i]))) {
            return false;
        }
    }
    return true;
}

bool CGfxLien::BendsLibres(const SAxes& ax, CPoint s, CPoint d, bool quatre) const
{
    CGfxGestVue* gest = GestVueRoute();
    IGfxVue* vue = gest != nullptr ? gest->GetVue() : nullptr;
    IGfxMasque* masque = gest != nullptr ? gest->GetMasque() : nullptr;
    CIhmZone* zone = gest != nullptr ? gest->GetZoneMasque() : nullptr;
    if (vue == nullptr || masque == nullptr || zone == nullptr || zone->GetPasX() == 0) {
        return true;
    }
    auto libre = [&](const CPoint& a, const CPoint& b) {
        CPoint atteint;
        return masque->FindObstacle(ax.T(a), ax.T(b), atteint) == 0;
    };
    if (!HorsDesBlocs(ax, s, d, quatre)) {
        return false;
    }
    if (quatre) {
        return libre(m_P[0], m_P[1]) && libre(m_P[1], m_P[2]) && libre(m_P[2], m_P[3]);
    }
    // The horizontal segments from the column after the source's to the one
    // before the destination's: the pins' own blocks do not count.
    const int vn = vue->GetNumerateur();
    const int vd = std::max(1, static_cast<int>(vue->GetDenominateur()));
    const int pasG = zone->GetPasX();
    auto col = [&](const CPoint& p) {
        const SIhmCellule c = zone->GetCellule(ax.T(p));
        return ax.t ? c.nLigne : c.nColonne;
    };
    const int a = (col(s) + 1) * pasG;
    const int b = (col(CPoint(d.x - ax.largeurPin * vn / vd, d.y)) - 1) * pasG;
    // Pins closer than a column of the mask: the cells between them are
    // the pins' own, and the vertical in the room between the pins, clear
    // of every box and pin, is the route.
    if (b < a && m_P[0].x > s.x && m_P[0].x < d.x - ax.largeurPin * vn / vd) {
        return true;
    }
    const CPoint debut(std::min(a, m_P[0].x), s.y);
    const CPoint fin(std::max(b - ax.largeurPin * vn / vd, m_P[1].x), d.y);
    return libre(debut, m_P[0]) && libre(m_P[0], m_P[1]) && libre(m_P[1], fin);
}

bool CGfxLien::RouteArriere(const SAxes& ax, CPoint s, CPoint d)
{
    CGfxGestVue* gest = GestVueRoute();
    IGfxVue* vue = gest->GetVue();
    IGfxMasque* masque = gest->GetMasque();
    CIhmZone* zone = gest->GetZoneMasque();
    IGfxGrille* grille = vue != nullptr ? vue->GetGrille() : nullptr;
    if (masque == nullptr || zone == nullptr || zone->GetPasX() == 0 || grille == nullptr) {
        return false;
    }
    const int vn = vue->GetNumerateur();
    const int vd = std::max(1, static_cast<int>(vue->GetDenominateur()));
    const int pas = grille->GetPas() > 0 ? grille->GetPas() : kPasDefaut;
    const int pasG = zone->GetPasX();
    auto zv = [&](int v) { return v * vn / vd; };
    auto snapV = [&](int v) { return grille->GetPas() > 0 ? grille->SnapValue(v) : v; };
    auto ls = [&](const CPoint& a, const CPoint& b) {
        CPoint atteint;
        return masque->FindObstacle(ax.T(a), ax.T(b), atteint) == 0 && !OverlapsOtherLink(ax.T(a), ax.T(b))
            && !SegmentHeurte(ax.T(a), ax.T(b));
    };
    // The first and last segments, from the pins, keep out of the blocks
    // too.
    auto bouts = [&](const CPoint& a, const CPoint& e) {
        return !SegmentHeurte(ax.T(s), ax.T(a)) && !SegmentHeurte(ax.T(e), ax.T(d));
    };
    auto trois = [&](const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& e) {
        return ls(a, b) && ls(b, c) && ls(c, e) && bouts(a, e);
    };

    CPoint p1(snapV(s.x + zv(kMarge)), s.y);
    CPoint p4(snapV(d.x - zv(ax.margeArriere)), d.y);
    const int debut1 = p1.x;
    const int debut4 = p4.x;
    const int milieu = snapV(s.y + (d.y - s.y) / 2);
    CPoint p2(p1.x, milieu);
    CPoint p3(p4.x, milieu);
    auto fixe = [&] {
        m_P = {p1, p2, p3, p4};
        return true;
    };
    if (trois(p1, p2, p3, p4)) {
        return fixe();
    }
    const CRect area = ax.T(grille->GetRect());
    const int dir = d.y >= s.y ? 1 : -1;
    const int y0 = snapV(s.y + dir * pasG);
    for (int x = p1.x; x < area.right; x += pas) {
        if (ls(CPoint(x, s.y), CPoint(x, y0)) && !SegmentHeurte(ax.T(s), ax.T(CPoint(x, s.y)))) {
            p1.x = x;
            p2 = CPoint(x, y0);
            p3.y = y0;
            break;
        }
    }
    for (int x = p4.x; x > area.left; x -= pas) {
        if (ls(CPoint(x, y0), CPoint(x, d.y)) && !SegmentHeurte(ax.T(CPoint(x, d.y)), ax.T(d))) {
            p4.x = x;
            p3 = CPoint(x, y0);
            break;
        }
    }
    // The row between the pins; the walk also ends at the edge of the area,
    // where a snap step coarser than the mask's could otherwise walk away
    // from the destination without end.
    for (int y = y0; std::abs(y - d.y) > pasG && y > area.top && y < area.bottom; y += dir * pas) {
        if (trois(p1, CPoint(p2.x, y), CPoint(p3.x, y), p4)) {
            p2.y = y;
            p3.y = y;
            return fixe();
        }
    }
    auto cout = [&](int y) { return std::abs(y - d.y) + std::abs(s.y - y) + std::abs(p2.x - p3.x); };
    bool c1 = false;
    int y1 = 0;
    for (int y = snapV(s.y + pasG); y < area.bottom; y += pas) {
        if (trois(p1, CPoint(p2.x, y), CPoint(p3.x, y), p4)) {
            c1 = true;
            y1 = y;
            break;
        }
    }
    bool c2 = false;
    int y2 = 0;
    for (int y = snapV(s.y - pasG); y > area.top; y -= pas) {
        if (trois(p1, CPoint(p2.x, y), CPoint(p3.x, y), p4)) {
            c2 = true;
            y2 = y;
            break;
        }
    }
    int choisi = 0;
    bool pris = false;
    if (c2) {
        const bool sansC1 = !c1 || cout(y1) == 0;
        pris = true;
        choisi = (sansC1 || (cout(y2) != 0 && cout(y2) <= cout(y1))) ? y2 : y1;
    } else if (c1) {
        pris = true;
        choisi = y1;
    }
    if (pris) {
        p2.y = choisi;
        p3.y = choisi;
        return fixe();
    }
    // No row fits the columns taken towards the destination's row (a block
    // stands in one of them below or above): each row, the nearest to the
    // source's first, gets columns of its own, the first from each pin that
    // reach it freely, and the first row whose way between them is free
    // too is taken. A column is looked for on the snap grid from the first
    // bends' places outwards, then back towards the pin and in the middle
    // of the room left before the first block on the pin's row.
    // The mask's cells are coarser than the room beside close blocks: this
    // last search tests the boxes, pins and other nets' wires themselves.
    const auto lx = [&](const CPoint& a, const CPoint& b) {
        return !OverlapsOtherLink(ax.T(a), ax.T(b)) && !SegmentHeurte(ax.T(a), ax.T(b));
    };
    const std::vector<CRect> rassembles = m_pObstacles == nullptr ? Obstacles() : std::vector<CRect>();
    const std::vector<CRect>& obstacles = m_pObstacles == nullptr ? rassembles : *m_pObstacles;
    const auto portee = [&](const CPoint& p, int sens) {
        int limite = sens > 0 ? area.right : area.left;
        for (const CRect& brut : obstacles) {
            const CRect r = ax.T(brut);
            if (p.y < r.top || p.y >= r.bottom) {
                continue;
            }
            if (r.left <= p.x && p.x < r.right) {
                return p.x;
            }
            limite = sens > 0 ? (r.left > p.x ? std::min(limite, r.left - 1) : limite)
                              : (r.right <= p.x ? std::max(limite, r.right) : limite);
        }
        return limite;
    };
    const auto colonnes = [&](int pin, int debut, int sens) {
        const int bout = portee(CPoint(pin, sens > 0 ? s.y : d.y), sens);
        std::vector<int> xs;
        for (int x = debut; sens > 0 ? x <= bout : x >= bout; x += sens * pas) {
            xs.push_back(x);
        }
        for (int x = debut - sens * pas; sens > 0 ? x > pin : x < pin; x -= sens * pas) {
            if (sens > 0 ? x <= bout : x >= bout) {
                xs.push_back(x);
            }
        }
        if (std::abs(bout - pin) > 1) {
            xs.push_back(pin + (bout - pin) / 2);
        }
        return xs;
    };
    const std::vector<int> depuisSource = colonnes(s.x, debut1, 1);
    const std::vector<int> versDestination = colonnes(d.x, debut4, -1);
    for (int k = 1;; ++k) {
        bool dansZone = false;
        for (const int y : {snapV(s.y + k * pas), snapV(s.y - k * pas)}) {
            if (y <= area.top || y >= area.bottom) {
                continue;
            }
            dansZone = true;
            const auto x1 = std::find_if(depuisSource.begin(), depuisSource.end(),
                [&](int x) { return lx(CPoint(x, s.y), CPoint(x, y)); });
            const auto x4 = std::find_if(versDestination.begin(), versDestination.end(),
                [&](int x) { return lx(CPoint(x, y), CPoint(x, d.y)); });
            if (x1 != depuisSource.end() && x4 != versDestination.end() && lx(CPoint(*x1, y), CPoint(*x4, y))) {
                p1 = CPoint(*x1, s.y);
                p2 = CPoint(*x1, y);
                p3 = CPoint(*x4, y);
                p4 = CPoint(*x4, d.y);
                return fixe();
            }
        }
        if (!dansZone) {
            break;
        }
    }
    return fixe();
}

bool CGfxLien::OverlapsOtherLink(const CPoint& p1, const CPoint& p2) const
{
    CGfxGestVue* gest = GestVueRoute();
    IGfxVue* vue = gest != nullptr ? gest->GetVue() : nullptr;
    if (vue == nullptr || vue->GetKindVue() != GFX_VUE_EDITION) {
        return false;
    }
    // Any other wire counts, those of this link's own net too: a second link
    // of an output looks for a way of its own, so that the net's junction
    // dots stand where its wires part and not over an input's arrow; it
    // shares the way of its net only when the search finds no other (see
    // Route).
    for (CGfxLien* lien : vue->GetLiensSegment(p1, p2)) {
        if (lien != this && !(m_bPartageReseau && lien->GetSource() == GetSource())) {
            return true;
        }
    }
    return false;
}

bool CGfxLien::OverlapsOtherLinks(bool premierSeul) const
{
    if (OverlapsOtherLink(m_P[0], m_P[1])) {
        return true;
    }
    return !premierSeul && (OverlapsOtherLink(m_P[1], m_P[2]) || OverlapsOtherLink(m_P[2], m_P[3]));
}

void CGfxLien::BuildRoutePoints()
{
    CGfxConnexion* source = GetSource();
    CGfxConnexion* dest = GetDestination();
    if (source == nullptr || dest == nullptr) {
        return;
    }
    const size_t n = m_bArriere ? 4 : 2;
    m_Route.clear();
    m_RouteLogique.clear();
    m_Route.push_back(source->GetPointConnexion());
    m_RouteLogique.push_back(source->GetPointConnexion());
    for (size_t i = 0; i < n; ++i) {
        m_Route.push_back(m_P[i]);
        m_RouteLogique.push_back(CPoint(VersLogique(m_P[i].x), VersLogique(m_P[i].y)));
    }
    m_Route.push_back(dest->GetPointConnexion());
    m_RouteLogique.push_back(dest->GetPointConnexion());
}

void CGfxLien::UpdateRect()
{
    if (m_Route.size() < 2) {
        return;
    }
    int minX = m_Route[0].x;
    int minY = m_Route[0].y;
    int maxX = minX;
    int maxY = minY;
    for (const CPoint& p : m_Route) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    CGfxObjet::MoveTo(CPoint(minX - 1, minY - 1));
    CGfxObjet::SetSize(CSize(VersLogique(maxX - minX + 2), VersLogique(maxY - minY + 2)));
}

void CGfxLien::Move(const CPoint& offset, bool logique)
{
    if (!(!m_bSegmentDeplace && m_bDecaleCoudes)) {
        m_S = m_P;
    }
    Route(offset.x, offset.y, logique, GetTypeDonnee() == 3);
    if (m_bSegmentDeplace) {
        m_bSegmentDeplace = false;
        m_bDecaleCoudes = true;
    }
    if (IGfxGestVue* gest = GetGestVue()) {
        gest->InvalidateVue(m_rect);
    }
}

CRect CGfxLien::GetSegmentRect(size_t i) const
{
    const int w = Z(4);
    const CPoint& a = m_Route[i];
    const CPoint& b = m_Route[i + 1];
    CRect r;
    if (a.y != b.y) {
        r = CRect(std::min(a.x, b.x) - w, std::min(a.y, b.y), std::max(a.x, b.x) + w, std::max(a.y, b.y));
    } else {
        r = CRect(std::min(a.x, b.x), a.y - w, std::max(a.x, b.x), a.y + w);
    }
    return r;
}

bool CGfxLien::HitTest(const CPoint& point)
{
    if (m_Route.size() < 2) {
        return false;
    }
    if (!AreLiensVisibles()) {
        return GetRectEtiquette(false).PtInRect(point) || GetRectEtiquette(true).PtInRect(point);
    }
    CGfxConnexion* dest = GetDestination();
    for (size_t i = 0; i + 1 < m_Route.size(); ++i) {
        if (dest != nullptr && dest->GetRect().PtInRect(point)) {
            break;
        }
        if (GetSegmentRect(i).PtInRect(point)) {
            m_nHitSegment = static_cast<int>(i);
            m_Hit[0] = i > 0 ? m_Route[i - 1] : CPoint();
            m_Hit[1] = m_Route[i];
            m_Hit[2] = m_Route[i + 1];
            m_Hit[3] = i + 2 < m_Route.size() ? m_Route[i + 2] : CPoint();
            return true;
        }
    }
    m_Hit = {};
    m_nHitSegment = 0;
    return false;
}

int CGfxLien::GetTypeSegment() const
{
    CGfxConnexion* source = GetSource();
    CGfxConnexion* dest = GetDestination();
    if (!AreLiensVisibles() || source == nullptr || dest == nullptr || m_Hit[1] == m_Hit[2]) {
        return 2;
    }
    if (m_Hit[1] == source->GetPointConnexion() || m_Hit[2] == dest->GetPointConnexion()) {
        return 2;
    }
    if (m_Hit[1].x == m_Hit[2].x) {
        return 0;
    }
    if (m_Hit[1].y == m_Hit[2].y) {
        return 1;
    }
    return 2;
}

int CGfxLien::GetSegmentPoints(std::array<CPoint, 4>& points) const
{
    points = m_Hit;
    return GetTypeSegment();
}

void CGfxLien::MoveSegment(const std::array<CPoint, 4>& points)
{
    const int debut = m_nHitSegment - 1;
    for (int i = 0; i < 4; ++i) {
        const int j = debut + i;
        if (j < 0 || j >= static_cast<int>(m_Route.size())) {
            continue;
        }
        m_Route[j] = points[i];
        m_Hit[i] = points[i];
        // The ends stay on the pins; the bends between take the new places.
        if (j > 0 && j + 1 < static_cast<int>(m_Route.size()) && (i == 1 || i == 2)) {
            if (j - 1 < 4) {
                m_P[j - 1] = points[i];
            }
            if (j < static_cast<int>(m_RouteLogique.size())) {
                m_RouteLogique[j] = CPoint(VersLogique(points[i].x), VersLogique(points[i].y));
            }
        }
    }
    UpdateRect();
}

void CGfxLien::LoadRoutePoints(bool userEdit)
{
    if (userEdit) {
        m_bSegmentDeplace = true;
        m_bDecaleCoudes = false;
    }
    if (m_Route.size() >= 4) {
        m_P[0] = m_Route[1];
        m_P[1] = m_Route[2];
    }
    if (m_bArriere && m_Route.size() >= 6) {
        m_P[2] = m_Route[3];
        m_P[3] = m_Route[4];
    }
}

void CGfxLien::SetZoom(uint8_t numerateur, uint8_t denominateur)
{
    CGfxConnexion* source = GetSource();
    CGfxConnexion* dest = GetDestination();
    if (source == nullptr || dest == nullptr || numerateur == 0 || denominateur == 0) {
        return;
    }
    m_Route.resize(m_RouteLogique.size());
    for (size_t i = 0; i < m_RouteLogique.size(); ++i) {
        m_Route[i] = CPoint(m_RouteLogique[i].x * numerateur / denominateur,
            m_RouteLogique[i].y * numerateur / denominateur);
    }
    // The hit points were in view units of the former zoom.
    for (CPoint& p : m_Hit) {
        p = CPoint(p.x * m_nDenominateur / m_nNumerateur * numerateur / denominateur,
            p.y * m_nDenominateur / m_nNumerateur * numerateur / denominateur);
    }
    source->SetZoom(numerateur, denominateur);
    dest->SetZoom(numerateur, denominateur);
    if (!m_Route.empty()) {
        const bool type3 = GetTypeDonnee() == 3;
        const CPoint ps = source->GetPointConnexion();
        const CPoint pd = dest->GetPointConnexion();
        m_Route.front() = ps;
        m_Route.back() = pd;
        if (m_Route.size() > 2) {
            CPoint& second = m_Route[1];
            CPoint& avantDernier = m_Route[m_Route.size() - 2];
            if (type3) {
                second.x = ps.x;
                avantDernier.x = pd.x;
            } else {
                second.y = ps.y;
                avantDernier.y = pd.y;
            }
        }
    }
    LoadRoutePoints(false);
    if (CGfxGestLien* net = GetNet()) {
        if (CGfxNote* note = net->GetNote()) {
            note->SetZoom(numerateur, denominateur);
        }
    }
    SetZoomFactors(numerateur, denominateur);
    UpdateRect();
}

void CGfxLien::OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size)
{
    if ((code == ABONNE_NOTIFY_ADD || code == ABONNE_NOTIFY_REMOVE) && source != nullptr
        && source->GetKind() == OBJ_GFX_CONNEXION && size == sizeof(SAbonneSource)) {
        auto* pin = static_cast<CGfxConnexion*>(source);
        if (code == ABONNE_NOTIFY_ADD) {
            if (pin->IsEntree()) {
                m_pDest = pin;
                m_nIdDest = pin->GetId();
            } else {
                m_pSource = pin;
                m_nIdSource = pin->GetId();
                pin->CreateNet();
                if (CGfxGestLien* net = pin->GetNet()) {
                    net->AddObjet(this);
                }
            }
            if (IGfxGestVue* vue = pin->GetGestVue()) {
                if (auto* gest = dynamic_cast<CGfxGestVue*>(vue)) {
                    gest->Add(this);
                    gest->ReorderObjet(this, false);
                }
            }
        } else {
            CGfxConnexion* dest = GetDestination();
            CGfxConnexion* src = GetSource();
            SFctConnexion* entree = dest != nullptr ? dest->GetConnexionEntree() : nullptr;
            if (dest != nullptr && !m_bHorsModele) {
                dest->RemoveLien(nullptr);
            }
            if (src != nullptr && !m_bHorsModele) {
                src->RemoveLien(entree);
            }
            if (pin == m_pDest) {
                m_pDest = nullptr;
            }
            if (pin == m_pSource) {
                // Leaves the net while it is still reachable.
                if (CGfxGestLien* net = pin->GetNet()) {
                    net->RemoveObjet(this);
                }
                m_pSource = nullptr;
            }
        }
        CGfxObjet::OnNotify(source, code, payload, size);
        return;
    }
    CGfxForme::OnNotify(source, code, payload, size);
}

void CGfxLien::GetBoundRect(CRect& rect, int depth)
{
    if (CGfxGestLien* net = GetNet()) {
        net->GetBoundRect(rect);
    } else if (IsVisible()) {
        rect.UnionRect(rect, GetRectLien());
    }
    if (depth != 0) {
        SGfxAbonneData data;
        data.nValeur1 = reinterpret_cast<uintptr_t>(&rect);
        NotifyAbonnes(this, GFX_NOTIFY_BOUNDS, &data, GFX_TAILLE_DATA, depth, 0);
    }
}

CRect CGfxLien::GetRectLien()
{
    CRect r = m_rect;
    r.InflateRect(Z(4), Z(4));
    if (!AreLiensVisibles()) {
        r.UnionRect(r, GetRectEtiquette(false));
        r.UnionRect(r, GetRectEtiquette(true));
    }
    return r;
}

CRect CGfxLien::GetRectEtiquette(bool fin)
{
    CGfxConnexion* pin = fin ? GetDestination() : GetSource();
    CGfxGestLien* net = GetNet();
    CGfxNote* note = net != nullptr ? net->GetNote() : nullptr;
    if (pin == nullptr || note == nullptr) {
        return {};
    }
    const CSize taille = note->GetRect().Size();
    const CPoint p = pin->GetPointConnexion();
    const bool type3 = GetTypeDonnee() == 3;
    CPoint hg;
    if (!fin) {
        hg = type3 ? CPoint(p.x - taille.cx / 2, p.y + Z(4)) : CPoint(p.x + Z(4), p.y - taille.cy / 2);
    } else {
        hg = type3 ? CPoint(p.x - taille.cx / 2, p.y - Z(8 + 4) - taille.cy)
                   : CPoint(p.x - Z(6 + 4) - taille.cx, p.y - taille.cy / 2);
    }
    return CRect(hg, taille);
}

CPoint CGfxLien::GetPointJonction(const CGfxLien& autre) const
{
    const bool type3 = GetTypeDonnee() == 3;
    auto droit = [&](const CGfxLien& l) {
        if (l.m_bArriere || l.m_Route.size() < 2) {
            return false;
        }
        return type3 ? l.m_Route.front().x == l.m_Route.back().x : l.m_Route.front().y == l.m_Route.back().y;
    };
    const bool moiDroit = droit(*this);
    const bool autreDroit = droit(autre);
    if (moiDroit && autreDroit) {
        return {};
    }
    auto coudeDans = [&](const CGfxLien& ligne, const CGfxLien& coude) -> CPoint {
        if (coude.m_Route.size() < 2) {
            return {};
        }
        const CPoint b = coude.m_Route[1];
        const CPoint a = ligne.m_Route.front();
        const CPoint z = ligne.m_Route.back();
        const bool dedans = type3 ? IsStrictlyInside(b.y, a.y, z.y) : IsStrictlyInside(b.x, a.x, z.x);
        return dedans ? b : CPoint();
    };
    if (moiDroit) {
        return coudeDans(*this, autre);
    }
    if (autreDroit) {
        return coudeDans(autre, *this);
    }
    const auto& r1 = m_Route;
    const auto& r2 = autre.m_Route;
    for (size_t i = r1.size(); i-- > 0;) {
        for (size_t j = r2.size(); j-- > 0;) {
            if (r1[i] != r2[j]) {
                continue;
            }
            const CPoint a = r1[i];
            if (i + 1 >= r1.size() || j + 1 >= r2.size()) {
                return a;
            }
            const CPoint a2 = r1[i + 1];
            const CPoint b2 = r2[j + 1];
            auto dansSegment = [](const CPoint& p, const CPoint& s, const CPoint& e) {
                if (s.x == e.x) {
                    return p.x == s.x && IsStrictlyInside(p.y, s.y, e.y);
                }
                return p.y == s.y && IsStrictlyInside(p.x, s.x, e.x);
            };
            if (dansSegment(a2, a, b2)) {
                return a2;
            }
            if (dansSegment(b2, a, a2)) {
                return b2;
            }
            return a;
        }
    }
    return {};
}

bool CGfxLien::ContainsSegment(const CPoint& p1, const CPoint& p2) const
{
    if (!AreLiensVisibles()) {
        return false;
    }
    // Along the query's axis: a segment on the same line counts when the
    // two ranges overlap, touching ends included.
    const bool horizontal = p1.x != p2.x;
    auto axe = [&](const CPoint& p) { return horizontal ? p.x : p.y; };
    auto ligne = [&](const CPoint& p) { return horizontal ? p.y : p.x; };
    for (size_t i = 0; i + 1 < m_Route.size(); ++i) {
        const CPoint& a = m_Route[i];
        const CPoint& b = m_Route[i + 1];
        if (ligne(a) != ligne(p1) || ligne(b) != ligne(p1)) {
            continue;
        }
        const int lo1 = std::min(axe(a), axe(b));
        const int hi1 = std::max(axe(a), axe(b));
        const int lo2 = std::min(axe(p1), axe(p2));
        const int hi2 = std::max(axe(p1), axe(p2));
        if (lo1 <= hi2 && lo2 <= hi1) {
            return true;
        }
    }
    return false;
}

namespace {

std::string Majuscules(std::string s)
{
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

bool HasWholeWord(const std::string& texte, const std::string& mot)
{
    if (mot.empty()) {
        return false;
    }
    auto isMot = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t pos = texte.find(mot); pos != std::string::npos; pos = texte.find(mot, pos + 1)) {
        const bool avant = pos == 0 || !isMot(texte[pos - 1]);
        const size_t fin = pos + mot.size();
        const bool apres = fin >= texte.size() || !isMot(texte[fin]);
        if (avant && apres) {
            return true;
        }
    }
    return false;
}

} // namespace

CGfxConnexion* CGfxLien::FindByPinName(const std::string& texte, bool casse, int mode, bool fin) const
{
    if (AreLiensVisibles()) {
        return nullptr;
    }
    CGfxConnexion* source = GetSource();
    CGfxGestLien* net = GetNet();
    std::string libelle = net != nullptr ? net->GetTexteNote() : std::string();
    if (libelle.empty() && source != nullptr) {
        libelle = source->GetNomLien();
    }
    std::string cherche = texte;
    if (!casse) {
        libelle = Majuscules(libelle);
        cherche = Majuscules(cherche);
    }
    bool trouve = false;
    if (mode == 1) {
        trouve = HasWholeWord(libelle, cherche);
    } else if (mode == 2) {
        trouve = libelle == cherche;
    } else {
        trouve = libelle.find(cherche) != std::string::npos;
    }
    if (!trouve) {
        return nullptr;
    }
    return fin ? source : GetDestination();
}

void CGfxLien::UpdateCouleur()
{
    const SGfxDocument& doc = GfxDocument();
    const int mode = GfxModeDocument();
    const uint32_t type = GetTypeDonnee();
    if (mode == 1 || mode == 2) {
        CGfxConnexion* dest = GetDestination();
        if (type == 5) {
            m_crPen = doc.crLien;
        } else if ((type == 2 || type == 3) && dest != nullptr && dest->GetPinValeur() == 1) {
            m_crPen = doc.crLienActif;
        } else {
            m_crPen = doc.crLienInactif;
        }
    } else if (mode == 3) {
        m_crPen = doc.crLien;
    }
}

void CGfxLien::Draw(CDC& dc)
{
    if (m_Route.size() < 4) {
        return;
    }
    if (!AreLiensVisibles()) {
        CGfxGestLien* net = GetNet();
        CGfxConnexion* source = GetSource();
        CGfxNote* note = net != nullptr ? net->GetNote() : nullptr;
        if (note == nullptr) {
            return;
        }
        const bool propre = note->HasTexte();
        if (!propre && source != nullptr) {
            note->SetTexte(source->GetNomLien());
            note->AutoSize(&dc, false);
        }
        for (bool fin : {false, true}) {
            const CRect r = GetRectEtiquette(fin);
            note->SetRect(r);
            note->Draw(dc);
        }
        if (!propre) {
            note->SetTexte(std::string());
        }
        return;
    }
    UpdateCouleur();
    if (!dc.IsPrinting() && m_crPen != m_crMarque) {
        m_bDessinDifferent = true;
    }
    const int z = std::max(1, Z(1));
    const int largeur = m_nLargeurPen * m_nNumerateur / m_nDenominateur;
    const int n = static_cast<int>(m_Route.size());
    switch (GetTypeDonnee()) {
    case 2:
        DrawPolyline(dc, m_Route.data(), n, largeur, m_crPen);
        break;
    case 5: {
        DrawPolyline(dc, m_Route.data(), n, largeur, m_crPen);
        const int decale = (m_nLargeurPen + 1) * z;
        std::vector<CPoint> double_(m_Route);
        for (int i = 0; i < n; ++i) {
            double_[i].y += decale;
            if (i + 1 < n) {
                double_[i].x += decale;
            }
        }
        DrawPolyline(dc, double_.data(), n, largeur, m_crPen);
        break;
    }
    case 3: {
        CBrush motif;
        motif.CreatePatternBrush({0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC});
        const COLORREF ancienTexte = dc.SetTextColor(m_crPen);
        const COLORREF ancienFond = dc.SetBkColor(0xFFFFFF);
        const int ancienMode = dc.SetBkMode(OPAQUE);
        CPoint scroll;
        if (IGfxGestVue* gest = GetGestVue()) {
            if (IGfxVue* vue = gest->GetVueGfx()) {
                scroll = vue->GetScrollPosition();
            }
        }
        const CPoint ancienneOrigine = dc.SetBrushOrg(-scroll.x, -scroll.y);
        CPen pen(PS_GEOMETRIC | PS_SOLID, std::max(1, largeur), m_crPen);
        CPen ancienPen = dc.SelectObject(pen);
        CBrush ancienneBrosse = dc.SelectObject(motif);
        dc.BeginPath();
        dc.Polyline(m_Route.data(), n);
        dc.EndPath();
        dc.WidenPath();
        dc.FillPath();
        dc.SelectObject(ancienneBrosse);
        dc.SelectObject(ancienPen);
        dc.SetBrushOrg(ancienneOrigine.x, ancienneOrigine.y);
        dc.SetBkMode(ancienMode);
        dc.SetBkColor(ancienFond);
        dc.SetTextColor(ancienTexte);
        break;
    }
    default:
        break;
    }
}

void CGfxLien::UpdateEtat(uint32_t action, uint32_t arg2)
{
    if (CGfxConnexion* source = GetSource()) {
        source->UpdateEtat(action, arg2);
    }
    if (CGfxConnexion* dest = GetDestination()) {
        if (CFctBase* bloc = dest->GetBloc()) {
            bloc->NotifyGraphiques(1, 0);
        }
    }
}

void CGfxLien::RedrawEtat(int depth, uint32_t etat)
{
    if (AreLiensVisibles()) {
        // A refresh of the live values draws the route again only when its
        // colour changed.
        UpdateCouleur();
        const bool change = !m_bCouleurMarquee || m_bDessinDifferent || m_crPen != m_crMarque;
        m_crMarque = m_crPen;
        m_bCouleurMarquee = true;
        m_bDessinDifferent = false;
        IGfxGestVue* gest = change ? GetGestVue() : nullptr;
        if (IGfxVue* vue = gest != nullptr ? gest->GetVueGfx() : nullptr) {
            // Each segment's rectangle, with the round ends of the pen that
            // reach past its end points; the net's junction dots, in the
            // links' colour, lie within them.
            const int bout = Z(m_nLargeurPen) / 2 + 1;
            for (size_t i = 0; i + 1 < m_Route.size(); ++i) {
                CRect r = GetSegmentRect(i);
                r.InflateRect(bout, bout);
                vue->Invalidate(r, true);
            }
        }
        // Its destination block draws the value it brings again, unless
        // the whole program is being told.
        CGfxConnexion* dest = CFctPasseGraphiques::EnCours() ? nullptr : GetDestination();
        if (CFctBase* bloc = dest != nullptr ? dest->GetBloc() : nullptr) {
            bloc->NotifyGraphiques(1, 0);
        }
    }
    CGfxObjet::RedrawEtat(depth, etat);
}

bool CGfxLien::Serialize(CBaseBuffer& ar)
{
    CGfxForme::Serialize(ar);
    auto ecrit = [&](const std::vector<CPoint>& route) {
        if (route.size() > 0xFFFF) {
            CBaseBuffer::ThrowError(CBaseException::kPlusDePlace, "route trop longue");
        }
        ar.WriteWord(static_cast<uint16_t>(route.size()));
        for (const CPoint& p : route) {
            ar.WritePoint({p.x, p.y});
        }
    };
    auto lit = [&](std::vector<CPoint>& route) {
        uint16_t n = 0;
        ar.ReadWord(n);
        route.clear();
        for (uint16_t i = 0; i < n; ++i) {
            SBasePoint p;
            ar.ReadPoint(p);
            route.emplace_back(p.x, p.y);
        }
    };
    if (ar.IsStoring()) {
        ar.WriteBool(m_bArriere);
        ecrit(m_RouteLogique);
        ecrit(m_Route);
    } else {
        ar.ReadBool(m_bArriere);
        lit(m_RouteLogique);
        lit(m_Route);
        LoadRoutePoints(false);
    }
    return true;
}

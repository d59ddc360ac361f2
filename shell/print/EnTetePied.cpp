// The header and footer of printed pages: field replacement, band heights
// and drawing.
#include "print/PrintInfo.h"

#include "core/LangString.h"
#include "gdi/Dc.h"
#include "platform/Text.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// A cell's contribution to a band is at most 3 cm.
constexpr double kHauteurCelluleMax = 1.1811023622047243;

// The numbers name language strings that hold the field markers; each use loads the marker text
// through LoadLangString, so a cell is matched against whatever text that call returns.
constexpr uint32_t IDS_CHAMP_PAGE = 36078;
constexpr uint32_t IDS_CHAMP_PAGES = 36079;
constexpr uint32_t IDS_CHAMP_DATE = 36080;
constexpr uint32_t IDS_CHAMP_HEURE = 36081;
constexpr uint32_t IDS_CHAMP_IMAGE = 36082;
constexpr uint32_t IDS_CHAMP_DOCUMENT = 36099;

// The search resumes after the inserted value, so a value that contains the marker is not expanded
// again and the loop ends.
void RemplacerTout(std::string& texte, const std::string& marque, const std::string& valeur)
{
    // An empty marker is found at every position, so the loop would never end.
    if (marque.empty())
        return;
    for (size_t pos = texte.find(marque); pos != std::string::npos; pos = texte.find(marque, pos + valeur.size()))
        texte.replace(pos, marque.size(), valeur);
}

// Looks for the marker less its last character, because the file name stands between that part and
// the closing brace. A cell without the brace still counts as a logo: it has no name, so nothing
// is drawn for it.
bool EstLogo(const std::string& texte)
{
    const std::string marque = LoadLangString(IDS_CHAMP_IMAGE);
    return !marque.empty() && texte.find(marque.substr(0, marque.size() - 1)) != std::string::npos;
}

// Gives a null image when the cell has no name or the file cannot be read; callers test isNull.
// The name is converted from code page 1252 before Qt gets it.
QImage ChargerLogo(const std::string& texte)
{
    const std::string nom = CIhmPrintInfo::GetImageTagName(texte);
    if (nom.empty())
        return {};
    return QImage(QString::fromStdString(platform::Cp1252ToUtf8(nom)));
}

// kFontePoints is in tenths, so 80 gives 8 points. Measuring and drawing both take their font
// here, which keeps the band heights true to the text drawn.
CFont FontePrint(CDC& dc)
{
    CFont fonte;
    fonte.CreatePointFont(CIhmPrintInfo::kFontePoints, "Arial", &dc);
    return fonte;
}

} // namespace

// The negative heights make the next GetHeaderHeight and GetFooterHeight measure again. The
// expanded texts restart as the raw ones, so a band measured before any field is replaced still
// has its cells.
void CIhmPrintInfo::ResetJob()
{
    m_Pages.fill(0);
    m_dHauteurEnTete = -1.0;
    m_dHauteurPied = -1.0;
    m_dHauteurTextesPied = 0;
    m_bEditionVide = false;
    m_bSupervisionVide = false;
    m_nSection = 0;
    m_nPageSection = 0;
    m_nLangage = 0;
    m_nLignesLd = 0;
    m_TextesRemplaces = m_Textes;
}

// With a marker "{L}", the cell "{Llogo.png}" gives "logo.png". Only the first marker of the cell
// counts.
std::string CIhmPrintInfo::GetImageTagName(const std::string& texte)
{
    std::string marque = LoadLangString(IDS_CHAMP_IMAGE);
    // A single character would leave nothing to search for once the last one is dropped.
    if (marque.size() < 2)
        return {};
    marque.pop_back();
    const size_t debut = texte.find(marque);
    if (debut == std::string::npos)
        return {};
    const size_t nom = debut + marque.size();
    const size_t fin = texte.find('}', nom);
    if (fin == std::string::npos)
        return {};
    return texte.substr(nom, fin - nom);
}

// Each call starts again from m_Textes, so the markers are still there for the next page. The
// document's name goes in last: marker text inside it is not expanded. Heights already measured
// are left alone.
void CIhmPrintInfo::ReplaceHeaderFooterFields(int page, int pages, const std::string& date, const std::string& heure,
    const std::string& document)
{
    // The document's name is what follows the last separator of its path.
    std::string nom = document;
    const size_t separateur = nom.find_last_of("\\/");
    if (separateur != std::string::npos)
        nom.erase(0, separateur + 1);
    for (size_t i = 0; i < m_Textes.size(); ++i) {
        std::string texte = m_Textes[i];
        // A logo cell is copied untouched, since a replacement could alter the file name inside
        // it.
        if (!EstLogo(texte)) {
            RemplacerTout(texte, LoadLangString(IDS_CHAMP_PAGE), platform::Format("%d", page));
            RemplacerTout(texte, LoadLangString(IDS_CHAMP_PAGES), platform::Format("%d", pages));
            RemplacerTout(texte, LoadLangString(IDS_CHAMP_DATE), date);
            RemplacerTout(texte, LoadLangString(IDS_CHAMP_HEURE), heure);
            RemplacerTout(texte, LoadLangString(IDS_CHAMP_DOCUMENT), nom);
        }
        m_TextesRemplaces[i] = texte;
    }
}

// Measures the three cells from premier (0 header, 3 footer) and returns the tallest, in inches. A
// logo 96 pixels high at 96 per inch counts 1 inch; one of 300 pixels would be 3.125 and is cut to
// kHauteurCelluleMax.
double CIhmPrintInfo::HauteurBande(CDC& dc, int premier, int dpiEcran, double* hauteurTextes)
{
    const CFont fonte = FontePrint(dc);
    const CFont ancienne = dc.SelectObject(fonte);
    const int dpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
    double logo = 0;
    double texte = 0;
    for (int i = premier; i < premier + 3; ++i) {
        const std::string& cellule = m_TextesRemplaces[static_cast<size_t>(i)];
        if (EstLogo(cellule)) {
            const QImage image = ChargerLogo(cellule);
            if (!image.isNull())
                logo = std::max(logo, std::min(kHauteurCelluleMax, double(image.height()) / std::max(1, dpiEcran)));
        } else if (!cellule.empty()) {
            CRect r(0, 0, 0, 0);
            // DT_CALCRECT only sizes the rectangle. Ten pixels are added to the result: 40 pixels
            // at 600 per inch give 50 / 600, about 0.083 inch.
            dc.DrawText(cellule, r, DT_CENTER | DT_CALCRECT | DT_NOCLIP);
            texte = std::max(texte, std::min(kHauteurCelluleMax, double(r.Height() + 10) / dpi));
        }
    }
    dc.SelectObject(ancienne);
    if (hauteurTextes)
        *hauteurTextes = texte;
    return std::max(logo, texte);
}

double CIhmPrintInfo::GetHeaderHeight(CDC& imprimante, int dpiEcran)
{
    // Zero is a valid result, for a band of empty cells, so only a negative height means not
    // measured yet.
    if (m_dHauteurEnTete < 0)
        m_dHauteurEnTete = HauteurBande(imprimante, 0, dpiEcran, nullptr);
    return m_dHauteurEnTete;
}

double CIhmPrintInfo::GetFooterHeight(CDC& imprimante, int dpiEcran)
{
    // The same measurement fills m_dHauteurTextesPied, which has no meaning before this call.
    if (m_dHauteurPied < 0)
        m_dHauteurPied = HauteurBande(imprimante, 3, dpiEcran, &m_dHauteurTextesPied);
    return m_dHauteurPied;
}

// Draws the three cells from premier: texts start at hautTextes, while logos are stretched over
// the full height of the band without keeping their proportions.
void CIhmPrintInfo::DessinerBande(CDC& dc, int premier, const CRect& bande, int hautTextes)
{
    const CFont fonte = FontePrint(dc);
    const CFont ancienne = dc.SelectObject(fonte);
    const COLORREF couleur = dc.SetTextColor(RGB(0, 0, 0));
    const int largeur = bande.Width();
    const auto& cellules = m_TextesRemplaces;
    const size_t p = static_cast<size_t>(premier);
    // Texts: left third, centred on the whole width, then the right cell
    // from just after the centre text to the right edge.
    if (!EstLogo(cellules[p]))
        dc.DrawText(cellules[p], CRect(bande.left, hautTextes, bande.left + largeur / 3, bande.bottom),
            DT_LEFT | DT_NOCLIP);
    CRect centre(0, 0, 0, 0);
    if (!EstLogo(cellules[p + 1])) {
        dc.DrawText(cellules[p + 1], centre, DT_CENTER | DT_CALCRECT | DT_NOCLIP);
        // In a band 900 wide, a centre text of 200 spans 350 to 550 and the right cell starts at
        // 551. A text wider than the band starts at its left edge.
        const int gauche = std::max(0, (largeur - centre.Width()) / 2);
        centre = CRect(bande.left + gauche, hautTextes, bande.left + gauche + centre.Width(), bande.bottom);
        dc.DrawText(cellules[p + 1], centre, DT_CENTER | DT_NOCLIP);
    } else {
        // A centre logo leaves an empty rectangle at the middle, so the right text may use the
        // whole right half.
        centre = CRect(bande.left + largeur / 2, hautTextes, bande.left + largeur / 2, bande.bottom);
    }
    if (!EstLogo(cellules[p + 2]))
        dc.DrawText(cellules[p + 2], CRect(centre.right + 1, hautTextes, bande.right, bande.bottom),
            DT_RIGHT | DT_NOCLIP);
    // Logos fill their third of the band.
    for (int i = 0; i < 3; ++i) {
        const std::string& cellule = cellules[p + static_cast<size_t>(i)];
        if (!EstLogo(cellule))
            continue;
        const QImage image = ChargerLogo(cellule);
        if (image.isNull())
            continue;
        // A width of 900 from 0 gives 0 to 300, 301 to 600 and 601 to 900.
        const int gauche = bande.left + (i == 0 ? 0 : i * largeur / 3 + 1);
        const int droite = bande.left + (i + 1) * largeur / 3;
        CRect cible(gauche, bande.top, droite, bande.bottom);
        // The image is drawn straight on the painter, so its rectangle is first turned from
        // logical into device units.
        dc.LPtoDP(cible);
        dc.Painter().drawImage(QRect(cible.left, cible.top, cible.Width(), cible.Height()), image);
    }
    dc.SetTextColor(couleur);
    dc.SelectObject(ancienne);
}

// The band ends at haut and grows upwards: 0.5 inch at 600 per inch with haut at 1000 covers 700
// to 1000.
void CIhmPrintInfo::DessinerEnTete(CDC& dc, int gauche, int droite, int haut, int dpiEcran)
{
    const int dpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
    const int hauteur = int(GetHeaderHeight(dc, dpiEcran) * dpi);
    DessinerBande(dc, 0, CRect(gauche, haut - hauteur, droite, haut), haut - hauteur);
}

void CIhmPrintInfo::DessinerPied(CDC& dc, int gauche, int droite, int bas, int dpiEcran)
{
    const int dpi = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
    // Must come before m_dHauteurTextesPied is read, as it may be the call that measures it. With
    // bas at 6000, 600 per inch, a band of 1 inch and texts of 0.25, the texts start at 6450.
    const int hauteur = int(GetFooterHeight(dc, dpiEcran) * dpi);
    const int hauteurTextes = int(m_dHauteurTextesPied * dpi);
    // The footer's texts sit at the bottom of its band.
    const int hautTextes = std::max(bas, bas + hauteur - hauteurTextes);
    DessinerBande(dc, 3, CRect(gauche, bas, droite, bas + hauteur), hautTextes);
}

/*
 * Shows a function block as a box with pins and labels, together with the terminal it may stand
 * on. CGfxFonction learns of its block and terminal through subscription notices and keeps each as
 * a pointer with an id that is checked before use. CGfxPlotES holds a terminal's number, family
 * and accepted names, and works out where a box lines up with it. GfxCreateGraphiques builds the
 * box, then its pins through the block's PlacePins, then its labels. GfxCreateLienGraphique finds
 * the two pin graphics that stand for a connection and joins them.
 */
#include "graphics/GfxFonction.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "blocks/FctBase.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseException.h"
#include "core/BaseGestObjet.h"
#include "core/BaseKinds.h"
#include "graphics/GfxComment.h"
#include "graphics/GfxConnexion.h"
#include "graphics/GfxGestObjet.h"
#include "graphics/GfxLien.h"
#include "graphics/GfxNote.h"
#include "graphics/GfxTexte.h"

namespace {

constexpr char kNonConnectee[] = "NON_CONNECTEE";
constexpr size_t kPlotCompte = 32;  // offset of the name count
constexpr size_t kPlotNoms = 33;    // offset of the first name
// Names lie in fixed 32-byte fields one after another: the third starts at 33 + 2 * 32 = 97, and
// eight of them end before offset 289.
constexpr size_t kPlotTailleNom = 32;
constexpr uint8_t kPlotMaxNoms = 8;
constexpr COLORREF kBlanc = 0xFFFFFF;
constexpr COLORREF kPlotOccupe = 0xFF8080;

bool IsModeTerminal(uint32_t mode)
{
    return mode == FCT_MODE_TYPE_ENTREE || mode == FCT_MODE_TYPE_SORTIE;
}

// The first subscriber of a kind, null when none.
CBaseObjet* FirstAbonne(CBaseObjet* source, uint32_t kind)
{
    CBaseGestObjet liste(false);
    CollectAbonnes(source, &liste, 1, kind);
    CBaseObjet* premier = liste.GetHead();
    liste.RemoveAll();
    return premier;
}

// A text up to the first occurrence of a character (the whole text without one).
std::string Avant(const std::string& texte, char c)
{
    const size_t pos = texte.find(c);
    return pos == std::string::npos ? texte : texte.substr(0, pos);
}

} // namespace

// ---------------------------------------------------------------- CGfxFonction

CGfxFonction::CGfxFonction()
{
    m_nKind = OBJ_GFX_FONCTION;
    m_nLargeurPen = 1;
    m_bCreux = true;
}

CGfxFonction::~CGfxFonction()
{
    // Gives back the shared picture the box still holds; id 0 takes no new one.
    SetImage(0);
}

CGfxFonction* CGfxFonction::Create(const CPoint& position)
{
    auto* box = new CGfxFonction();
    box->MoveTo(position);
    return box;
}

// The pointer may outlive the block, so it is handed out only while the id stored with it still
// belongs to a living object. Callers have to expect null.
CFctBase* CGfxFonction::GetBloc() const
{
    return m_pBloc != nullptr && IsObjetAlive(m_pBloc, m_nIdBloc) ? m_pBloc : nullptr;
}

CGfxPlotES* CGfxFonction::GetTerminal() const
{
    return m_pTerminal != nullptr && IsObjetAlive(m_pTerminal, m_nIdTerminal) ? m_pTerminal : nullptr;
}

void CGfxFonction::SetImage(uint32_t id)
{
    // The boxes share their pictures: the new one is taken before the old
    // one is given back, so that a picture kept stays loaded.
    GfxImage image = id != 0 ? GfxGetBitmap(id) : GfxImage();
    // m_nImage still holds the old id here, so the release has to come before the new id is
    // stored.
    if (m_image) {
        GfxReleaseBitmap(m_nImage);
    }
    m_nImage = id;
    m_image = std::move(image);
}

bool CGfxFonction::Serialize(CBaseBuffer& ar)
{
    CGfxObjet::Serialize(ar);
    if (ar.IsStoring()) {
        // The variant byte comes right after the base data both in writing and in reading, so
        // moving it would break data already saved.
        ar.WriteByte(m_nVariante);
        if (ar.GetMedium() != MEDIUM_FICHIER) {
            if (CFctBase* bloc = GetBloc()) {
                bloc->Serialize(ar);
            }
        }
    } else {
        ar.ReadByte(m_nVariante);
    }
    return true;
}

void CGfxFonction::Copy(CBaseObjet* other)
{
    CGfxForme::Copy(other);
}

void CGfxFonction::OnNotify(CBaseObjet* source, uint32_t code, const void* payload, uint32_t size)
{
    if ((code == ABONNE_NOTIFY_ADD || code == ABONNE_NOTIFY_REMOVE) && size == sizeof(SAbonneSource)
        && source != nullptr) {
        const bool ajout = code == ABONNE_NOTIFY_ADD;
        if (source->GetKind() == OBJ_FONCTION) {
            if (ajout) {
                m_pBloc = static_cast<CFctBase*>(source);
                m_nIdBloc = source->GetId();
                int cx = 0;
                int cy = 0;
                // The block decides the size and the picture, so both are taken as soon as it is
                // attached, with the variant the box has at that time.
                m_pBloc->CalcTaille(cx, cy);
                SetSize(CSize(cx, cy));
                SetImage(m_pBloc->GetBitmapEntree(m_nVariante));
            } else if (source == m_pBloc) {
                // The block may be on its way out: nothing is asked of it.
                m_pBloc = nullptr;
            }
        } else if (source->GetKind() == OBJ_GFX_PLOT_ES) {
            // A terminal leaving is on its way out: it is only compared, never
            // taken as a terminal any more.
            if (ajout) {
                auto* terminal = static_cast<CGfxPlotES*>(source);
                m_pTerminal = terminal;
                m_nIdTerminal = source->GetId();
                if (CFctBase* bloc = GetBloc()) {
                    // Numbers are passed on counting from 1, because 0 is what the block gets when
                    // its terminal leaves. Terminal 0 is sent as 1, and a family of 0x0103 is cut
                    // to 0x03.
                    bloc->SetSortiePhysique(terminal->GetNumero() + 1, terminal->GetFamille() & 0xFF);
                }
            } else if (source == m_pTerminal) {
                m_pTerminal = nullptr;
                if (CFctBase* bloc = GetBloc()) {
                    bloc->SetSortiePhysique(0, 0);
                }
            }
            // The number label's place depends on the terminal.
            CBaseGestObjet etiquettes(false);
            CollectAbonnes(this, &etiquettes, 1, OBJ_GFX_NUM_BLOCK);
            for (POSITION pos = etiquettes.GetHeadPosition(); pos != nullptr;) {
                static_cast<CGfxNumBlock*>(CBaseGestObjet::GetNext(pos))->Reancre();
            }
        }
    } else if ((code == GFX_NOTIFY_VARIANTE || code == GFX_NOTIFY_IMAGE_ES) && size == 1 && payload != nullptr) {
        const uint8_t octet = *static_cast<const uint8_t*>(payload);
        CFctBase* bloc = GetBloc();
        if (code == GFX_NOTIFY_VARIANTE) {
            m_nVariante = octet;
            SetImage(bloc != nullptr ? bloc->GetBitmapEntree(m_nVariante) : 0);
            if (IGfxGestVue* vue = GetGestVue()) {
                vue->InvalidateVue(m_rect);
            }
        } else {
            // For GFX_NOTIFY_IMAGE_ES the byte picks the picture: 0 means the input one, anything
            // else the output one. Without a block the id is 0 and the picture is given back.
            const uint32_t id = bloc == nullptr ? 0
                : octet == 0                    ? bloc->GetBitmapEntree(m_nVariante)
                                                : bloc->GetBitmapSortie(m_nVariante);
            SetImage(id);
        }
        return;
    } else if (code == FCT_NOTIFY_GRAPHIQUE && size == sizeof(SAbonneData) && payload != nullptr) {
        // The block's live state changed (a refresh of the values, a
        // forcing): the box and what follows it show it.
        const auto* data = static_cast<const SAbonneData*>(payload);
        RedrawEtat(static_cast<int>(data->nValeur1), data->nValeur2);
        return;
    }
    CGfxForme::OnNotify(source, code, payload, size);
}

void CGfxFonction::Draw(CDC& dc)
{
    if (m_image && !m_image->isNull()) {
        // White goes down first for the parts the picture leaves open, and the base shape is drawn
        // last, so it lies on top.
        dc.FillSolidRect(m_rect, kBlanc);
        DrawBitmap(m_image.get(), dc, m_rect, false, true, kBlanc, m_nNumerateur, m_nDenominateur);
    }
    CGfxForme::Draw(dc);
}

const char* CGfxFonction::GetLibelle()
{
    CFctBase* bloc = GetBloc();
    if (bloc == nullptr) {
        return nullptr;
    }
    m_strLibelle = bloc->GetLibelleLigne(m_nVariante);
    return m_strLibelle.c_str();
}

uint32_t CGfxFonction::GetCodeMasque()
{
    CFctBase* bloc = GetBloc();
    if (bloc == nullptr) {
        return 0;
    }
    // Only a block wired to a module input or output (its class is not
    // "NON_CONNECTEE") stands on a terminal: the key, constant and clock
    // inputs are placed like any other block.
    const char* fin = bloc->GetDescrFin();
    if (fin == nullptr || *fin == '\0' || std::strcmp(fin, kNonConnectee) == 0) {
        return OBJ_GFX_FONCTION;
    }
    // Placed and free blocks get different codes, but CalcDecalage treats the two input codes
    // alike, so a box lines up the same way before and after it is placed.
    const bool place = GetTerminal() != nullptr;
    switch (bloc->GetModeType()) {
    case FCT_MODE_TYPE_ENTREE:
        return place ? GFX_MASQUE_ENTREE_PLACEE : GFX_MASQUE_ENTREE_LIBRE;
    case FCT_MODE_TYPE_SORTIE:
        return place ? GFX_MASQUE_SORTIE_PLACEE : GFX_MASQUE_SORTIE_LIBRE;
    default:
        return OBJ_GFX_FONCTION;
    }
}

int CGfxFonction::EditParam()
{
    CFctBase* bloc = GetBloc();
    if (bloc == nullptr) {
        return 0;
    }
    bloc->EditParam(m_nVariante);
    return 1;
}

bool CGfxFonction::IsTerminalBlock() const
{
    const CFctBase* bloc = GetBloc();
    return bloc != nullptr && IsModeTerminal(bloc->GetModeType());
}

void CGfxFonction::UpdateEtat(uint32_t, uint32_t mode)
{
    CFctBase* bloc = GetBloc();
    // Only an input block without auxiliary pins goes on, and not in edit mode; it passes its
    // state to its first pin.
    if (bloc == nullptr || bloc->GetModeType() != FCT_MODE_TYPE_ENTREE || mode == FCT_MODE_EDITION
        || bloc->GetNbPinsAux() != 0) {
        return;
    }
    auto* pin = static_cast<CGfxConnexion*>(FirstAbonne(this, OBJ_GFX_CONNEXION));
    if (pin == nullptr) {
        return;
    }
    pin->UpdateEtat(2, mode);
    // Updating the pin can run other code, so the block is looked up again instead of trusting the
    // earlier pointer.
    if ((bloc = GetBloc()) != nullptr) {
        bloc->NotifyGraphiques(2, 1);
    }
}

void CGfxFonction::RedrawEtat(int depth, uint32_t etat)
{
    CFctBase* bloc = GetBloc();
    if (bloc != nullptr && bloc->IsBitmapEntreeSortieDiff(m_nVariante)) {
        // Publishing comes before the comparison below, because a GFX_NOTIFY_IMAGE_ES notice
        // reaching this box would change m_nImage. Comparing first would miss that new picture.
        bloc->PublishEtatFonction();
        // Drawn again only when its picture changed since it last was.
        IGfxGestVue* vue = m_nImage != m_nImageMarquee ? GetGestVue() : nullptr;
        m_nImageMarquee = m_nImage;
        if (vue != nullptr) {
            vue->InvalidateVue(m_rect);
        }
    }
    CGfxObjet::RedrawEtat(depth, etat);
}

// ---------------------------------------------------------------- CGfxPlotES

CGfxPlotES::CGfxPlotES()
{
    m_nKind = OBJ_GFX_PLOT_ES;
    m_nForme = GFX_FORME_RECTANGLE;
    m_nLargeurPen = 1;
    m_crPen = 0;
    m_bCreux = false;
    m_crFond = kBlanc;
}

CGfxPlotES* CGfxPlotES::Create(const CPoint& position, const CSize& taille)
{
    auto* plot = new CGfxPlotES();
    plot->MoveTo(position);
    plot->SetSize(taille);
    return plot;
}

bool CGfxPlotES::Serialize(CBaseBuffer& ar)
{
    CGfxObjet::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(m_nNumero);
        ar.WriteWord(m_nFamille);
        ar.WriteByte(m_nDirection);
        ar.WriteDWord(m_nCode);
        // The length goes in front of the record, so that loading can refuse another size before
        // any byte is read into m_descr.
        ar.WriteWord(static_cast<uint16_t>(GFX_TAILLE_DESCR_PLOT));
        ar.WriteBytes(m_descr.data(), m_descr.size());
        ar.WriteString(m_strLibelle);
        return true;
    }
    uint16_t longueur = 0;
    ar.ReadWord(m_nNumero);
    ar.ReadWord(m_nFamille);
    ar.ReadByte(m_nDirection);
    ar.ReadDWord(m_nCode);
    ar.ReadWord(longueur);
    if (longueur != GFX_TAILLE_DESCR_PLOT) {
        CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues, "terminal record of " + std::to_string(longueur) + " bytes");
    }
    // A short read throws instead of keeping a half-filled record. The fields read before it have
    // already been replaced by then.
    if (ar.ReadBytes(m_descr.data(), m_descr.size()) != m_descr.size()) {
        CBaseBuffer::ThrowError(CBaseException::kDonneesInattendues, "terminal record cut short");
    }
    ar.ReadString(m_strLibelle);
    // The size is not taken from the data: a loaded terminal gets the fixed GFX_TAILLE_PLOT.
    SetSize(GFX_TAILLE_PLOT);
    return true;
}

void CGfxPlotES::AfterLoad(CBaseBuffer& ar)
{
    CGfxObjet::AfterLoad(ar);
    MajNote();
    // The saved place of the box is not relied on; it is moved against the terminal again.
    if (auto* box = static_cast<CGfxObjet*>(FirstAbonne(this, OBJ_GFX_FONCTION))) {
        AlignObjet(box);
    }
}

void CGfxPlotES::OnAddAbonne(CBaseObjet* abonne)
{
    CGfxForme::OnAddAbonne(abonne);
    // Only a box makes the terminal occupied. Other subscribers, such as its note, leave the
    // colour and m_bOccupe alone.
    if (abonne != nullptr && abonne->GetKind() == OBJ_GFX_FONCTION) {
        m_bOccupe = 1;
        m_crFond = kPlotOccupe;
    }
}

void CGfxPlotES::OnRemoveAbonne(CBaseObjet* abonne)
{
    CGfxForme::OnRemoveAbonne(abonne);
    if (abonne == nullptr || abonne->GetKind() != OBJ_GFX_FONCTION) {
        return;
    }
    // The free colour is set before the repaint is asked for, so the terminal is drawn in its new
    // state.
    m_crFond = kBlanc;
    MajNote();
    RecalculeRect();
    if (IGfxGestVue* vue = GetGestVue()) {
        CRect bornes;
        GetBoundRect(bornes, 1);
        vue->InvalidateVue(bornes | m_rect);
    }
    m_bOccupe = 0;
}

uint32_t CGfxPlotES::GetCodeMasque()
{
    return m_nDirection != 0 ? GFX_MASQUE_PLOT_ENTREE : GFX_MASQUE_PLOT_SORTIE;
}

// This is the code CGfxFonction::GetCodeMasque gives a free block of the same direction, whereas
// GetCodeMasque above gives the terminal's own code.
uint32_t CGfxPlotES::GetCodeMasqueAlt() const
{
    return m_nDirection != 0 ? GFX_MASQUE_ENTREE_LIBRE : GFX_MASQUE_SORTIE_LIBRE;
}

void CGfxPlotES::SetDescription(uint16_t numero, uint16_t famille, uint32_t code, const SGfxDescrPlot& descr,
    uint8_t direction)
{
    m_nNumero = numero;
    m_nFamille = famille;
    m_nCode = code;
    m_descr = descr;
    m_nDirection = direction;
}

bool CGfxPlotES::IsSame(uint16_t numero, uint16_t famille, uint8_t direction) const
{
    return numero == m_nNumero && famille == m_nFamille && direction == m_nDirection;
}

// Compares only the names in use, each up to its ending zero. Bytes after that zero, names beyond
// the count and the 32 bytes before the count are ignored, so two records can match without being
// equal byte for byte.
bool CGfxPlotES::IsSameDescription(uint16_t numero, uint32_t code, uint16_t famille, const SGfxDescrPlot& descr,
    uint8_t direction) const
{
    if (numero != m_nNumero || code != m_nCode || famille != m_nFamille || direction != m_nDirection
        || descr[kPlotCompte] != m_descr[kPlotCompte]) {
        return false;
    }
    // The count comes from the record, so it is capped: a count of 200 still reads only 8 names.
    const size_t n = std::min<uint8_t>(m_descr[kPlotCompte], kPlotMaxNoms);
    for (size_t i = 0; i < n; ++i) {
        const auto* a = reinterpret_cast<const char*>(&descr[kPlotNoms + i * kPlotTailleNom]);
        const auto* b = reinterpret_cast<const char*>(&m_descr[kPlotNoms + i * kPlotTailleNom]);
        if (std::strncmp(a, b, kPlotTailleNom) != 0) {
            return false;
        }
    }
    return true;
}

bool CGfxPlotES::AcceptsName(const std::string& texte) const
{
    const size_t n = std::min<uint8_t>(m_descr[kPlotCompte], kPlotMaxNoms);
    for (size_t i = 0; i < n; ++i) {
        const auto* nom = reinterpret_cast<const char*>(&m_descr[kPlotNoms + i * kPlotTailleNom]);
        // A name that fills its field has no ending zero; strnlen stops after 32 bytes instead of
        // running into the next name.
        if (texte == std::string(nom, strnlen(nom, kPlotTailleNom))) {
            return true;
        }
    }
    return false;
}

// A block needs an input or output mode and a GetDescrFin text that equals one of the terminal's
// names in full, with upper and lower case told apart.
bool CGfxPlotES::AcceptsBlock(const CFctBase* bloc) const
{
    if (bloc == nullptr || !IsModeTerminal(bloc->GetModeType())) {
        return false;
    }
    const char* fin = bloc->GetDescrFin();
    return fin != nullptr && AcceptsName(fin);
}

void CGfxPlotES::SetLibelle(const std::string& texte)
{
    m_strLibelle = texte;
    std::replace(m_strLibelle.begin(), m_strLibelle.end(), '_', ' ');
    SetNom(m_strNom);
}

void CGfxPlotES::SetNom(const std::string& nom)
{
    m_strNom = nom;
    // Only the first '-' splits the name: "M1-I2" gives "I2" as text, while GetTexteNote shows the
    // "M1" in front. Without a '-' both use the whole name.
    const size_t pos = nom.find('-');
    m_strTexte = pos == std::string::npos ? nom : nom.substr(pos + 1);
}

// Centres the rectangle on the terminal's height and lines up right edges for input codes, left
// edges for others. With a terminal at (100, 20, 140, 40) and an input box at (0, 0, 60, 30), dy
// is 30 - 15 = 15 and dx is 140 - 60 = 80, which gives (80, 15, 140, 45). Both the moved rectangle
// and the shift are handed back.
CPoint CGfxPlotES::CalcDecalage(CRect& rect, uint32_t codeMasque) const
{
    const int dy = (m_rect.top + m_rect.bottom) / 2 - (rect.top + rect.bottom) / 2;
    const bool droite = codeMasque == GFX_MASQUE_ENTREE_LIBRE || codeMasque == GFX_MASQUE_ENTREE_PLACEE;
    const int dx = droite ? m_rect.right - rect.right : m_rect.left - rect.left;
    rect.OffsetRect(dx, dy);
    return {dx, dy};
}

void CGfxPlotES::AlignObjet(CGfxObjet* objet) const
{
    if (objet == nullptr) {
        return;
    }
    CRect rect = objet->GetRect();
    CalcDecalage(rect, objet->GetCodeMasque());
    objet->MoveTo(rect.TopLeft());
}

std::string CGfxPlotES::GetTexteNote() const
{
    std::string texte = Avant(m_strNom, '-');
    if (!m_strLibelle.empty()) {
        // The label is cut at its first ':', so the name "M1-I2" with the label "Pump: left" gives
        // "M1" above "Pump".
        texte += "\n" + Avant(m_strLibelle, ':');
    }
    return texte;
}

void CGfxPlotES::MajNote()
{
    auto* note = dynamic_cast<CGfxNote*>(FirstAbonne(this, OBJ_GFX_NOTE));
    if (note == nullptr) {
        return;
    }
    note->SetTexte(GetTexteNote());
    // Must follow SetTexte and come before the placement, since a note on the left is placed by
    // its new width.
    note->AutoSize(nullptr, true);
    // The gap of 10 follows the zoom in whole numbers: at 3/2 it is 15, at 1/4 it is 2.
    const int ecart = 10 * m_nNumerateur / m_nDenominateur;
    const CRect r = note->GetRect();
    if (m_nDirection == 0) {
        note->MoveTo(CPoint(m_rect.right + ecart, m_rect.top));
        note->SetFormat(DT_LEFT);
    } else {
        note->MoveTo(CPoint(m_rect.left - ecart - r.Width(), m_rect.top));
        note->SetFormat(DT_RIGHT);
    }
    note->SetVisible(true);
    note->SetCreux(true);
    note->SetCouleurFond(kBlanc);
}

// ---------------------------------------------------------------- graphics of a block

namespace {

// Builds the pin graphics of a box: positions come relative to the box's
// top-left corner.
class CPinBuilderBox final : public IFctPinBuilder {
public:
    CPinBuilderBox(CFctBase* bloc, CGfxFonction* box, CBaseGestObjet* gest) : m_pBloc(bloc), m_pBox(box), m_pGest(gest)
    {
    }
    void GetRect(int& left, int& top, int& right, int& bottom) override
    {
        const CRect r = m_pBox->GetRectLogique();
        left = r.left;
        top = r.top;
        right = r.right;
        bottom = r.bottom;
    }
    void CreatePin(int kind, int index, bool vertical, int& cx, int& cy) override
    {
        const CSize taille = vertical ? GFX_TAILLE_PIN_TYPE3 : GFX_TAILLE_PIN;
        // The new pin waits in m_pPin until PlacePin takes it, so each pin must be placed before
        // the next is created; otherwise the pointer is overwritten and the first pin is never
        // attached.
        m_pPin = CGfxConnexion::Create(static_cast<uint32_t>(kind), static_cast<uint32_t>(index), taille, CPoint());
        cx = taille.cx;
        cy = taille.cy;
    }
    void CreatePinSansTaille(int kind, int index) override
    {
        m_pPin = CGfxConnexion::Create(static_cast<uint32_t>(kind), static_cast<uint32_t>(index), GFX_TAILLE_PIN,
            CPoint());
    }
    void PlacePin(int x, int y) override
    {
        // Placing without a created pin does nothing.
        if (m_pPin == nullptr) {
            return;
        }
        const CPoint origine = m_pBox->GetRect().TopLeft();
        m_pPin->MoveTo(CPoint(origine.x + x, origine.y + y));
        AddAbonne(m_pBox, m_pPin);
        AddAbonne(m_pBloc, m_pPin);
        if (m_pGest != nullptr) {
            m_pGest->AddObjet(m_pPin);
        }
        // Cleared so that a second PlacePin cannot move and subscribe the same pin again.
        m_pPin = nullptr;
    }

private:
    CFctBase* m_pBloc;
    CGfxFonction* m_pBox;
    CBaseGestObjet* m_pGest;
    CGfxConnexion* m_pPin = nullptr;
};

} // namespace

CGfxFonction* GfxCreateGraphiques(CFctBase* bloc, CBaseGestObjet* gest)
{
    if (bloc == nullptr) {
        return nullptr;
    }
    CGfxFonction* box = CGfxFonction::Create(CPoint());
    // The subscription comes first because its notice gives the box its block, size and picture,
    // and PlacePins can ask the builder for that size. Adding the pins earlier would place them on
    // an unsized box.
    AddAbonne(bloc, box);
    if (gest != nullptr) {
        gest->AddObjet(box);
    }
    CPinBuilderBox pins(bloc, box, gest);
    bloc->PlacePins(&pins);
    GfxCreateEtiquettes(bloc, box, gest);
    return box;
}

void GfxCreateEtiquettes(CFctBase* bloc, CGfxFonction* box, CBaseGestObjet* gest)
{
    if (bloc == nullptr || box == nullptr) {
        return;
    }
    auto* numero = new CGfxNumBlock();
    numero->MoveTo(CPoint());
    auto* commentaire = new CGfxComment();
    commentaire->MoveTo(CPoint());
    for (CGfxObjet* etiquette : {static_cast<CGfxObjet*>(numero), static_cast<CGfxObjet*>(commentaire)}) {
        AddAbonne(box, etiquette);
        AddAbonne(bloc, etiquette);
        if (gest != nullptr) {
            gest->AddObjet(etiquette);
        }
    }
    // Hidden once it knows the block: hiding a comment is the block's flag.
    commentaire->SetVisible(false);
}

// Records are matched by address: a pin fits when its block returns the very record for the pin's
// number. When sortie is given, aux is not looked at. Null comes back when either end has no
// graphic in the list.
CGfxLien* GfxCreateLienGraphique(const CBaseGestObjet& pins, const SFctSortieRec* sortie, const SFctPinAuxRec* aux,
    const SFctConnexion* entree)
{
    if (entree == nullptr || (sortie == nullptr && aux == nullptr)) {
        return nullptr;
    }
    CGfxConnexion* source = nullptr;
    CGfxConnexion* destination = nullptr;
    for (POSITION pos = pins.GetHeadPosition(); pos != nullptr && (source == nullptr || destination == nullptr);) {
        auto* pin = dynamic_cast<CGfxConnexion*>(CBaseGestObjet::GetNext(pos));
        CFctBase* bloc = pin != nullptr ? pin->GetBloc() : nullptr;
        // Objects that are not pins fail the cast and are skipped here, as are pins whose block is
        // gone.
        if (bloc == nullptr) {
            continue;
        }
        const int numero = static_cast<int>(pin->GetNumero());
        switch (pin->GetType()) {
        case GFX_PIN_ENTREE:
            if (bloc->GetEntree(numero) == entree) {
                destination = pin;
            }
            break;
        case GFX_PIN_SORTIE:
            if (sortie != nullptr && bloc->GetSortie(numero) == sortie) {
                source = pin;
            }
            break;
        case GFX_PIN_AUX:
            if (sortie == nullptr && bloc->GetPinAux(numero) == aux) {
                source = pin;
            }
            break;
        default:
            break;
        }
    }
    if (source == nullptr || destination == nullptr) {
        return nullptr;
    }
    // Done only once both ends are known, so a failed search leaves no net behind.
    source->CreateNet();
    return CGfxLien::Create(source, destination, false);
}

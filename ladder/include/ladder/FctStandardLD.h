#pragma once
// The ladder layer of the block templates: what makes a block a ladder
// element (its family template for the rung grid and its two pictures) and
// the coherence checks that the element classes share.
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "blocks/FctParam.h"
#include "blocks/FctParamBox.h"
#include "blocks/FctStandard.h"
#include "core/DevBase.h"

// Screen-character coil letters of outputs and internal memories.
inline constexpr uint32_t LD_BOBINE_ETAT = 250;
inline constexpr uint32_t LD_BOBINE_FRONT = 18;
inline constexpr int LD_NB_SOUS_ELEMENTS = 20;
// A text that names a coil with a code that has no letter of its own (the
// state coil's, the module screen's "[", and the edge coil's, its rising
// edge) as it reads where no symbol font draws the code: "[" and "^" in its
// place. Any other text is given back as it is.
std::string LdTexteLisible(const std::string& texte);
// The sign that stands for such a code in plain text ('[' or '^'); 0 for
// any other character.
char LdSigneSansLettre(char c);

// A family record of the rung grid as it is read, written and added; an
// element class's family template fills it up to the sub-item letters.
struct SEnregistrementLd {
    uint32_t nCle1 = 0;  // first key: the family letter
    uint32_t nCle2 = 0;  // second key (negated form), 0 when none
    uint8_t nSousElements = 0;
    std::array<uint32_t, LD_NB_SOUS_ELEMENTS> sousElements{};
    uint8_t nNombre = 0;  // number of elements of the family
    uint8_t nPremier = 0; // character of the first element number
    uint16_t nBase = 0;   // item index of the first element's own item
};

// The family template of a ladder class, readable from any block.
class IFctFamilleLd {
public:
    virtual ~IFctFamilleLd() = default;
    virtual const SEnregistrementLd& GetFamilleLd() const = 0;
};

// What a ladder element's parameter box stacks under its summary, from top
// to bottom: the retain mark, the lock mark and a diagram bitmap.
struct SBoiteLd {
    bool bRemanence = false;
    bool bVerrouillage = false;
    uint32_t nDiagramme = 0; // 0: no diagram
};

// Measures the box: the summary, each line under it adding its height and
// widening the box to its width, then inflated by 1 and 2.
void CalcRectBoiteLd(CFctBase& bloc, const SBoiteLd& boite, IFctDc& dc, SFctRect& rect);
// Draws the summary at the box's top left and stacks the lines upwards
// from the box's bottom: the diagram lowest, the lock mark on it, the retain
// mark on the lock mark.
void DrawBoiteLd(CFctBase& bloc, const SBoiteLd& boite, IFctDc& dc, const SFctRect& rect);
// The element's lock parameter is present and not zero.
bool IsVerrouilleLd(const CFctBase* bloc);

// The template of a block, null when it is no ladder class.
const SEnregistrementLd* FindFamilleLd(const CFctBase* bloc);
// The two keys of a template as slot 11 packs them (first key in the low
// byte, second key in the next), which GetNom reads.
constexpr uint32_t PackMnemonique(const SEnregistrementLd& t)
{
    return (t.nCle1 & 0xFF) | ((t.nCle2 & 0xFF) << 8);
}

// The shared checks, on the program cells of an element. Each passes
// without filing anything when there is no active document, graph or rung
// grid, or when the element shows in no program cell; with a null list it
// computes its answer and files nothing.
namespace LdChecks {
int CheckReset(CFctBase* bloc, bool flag, CListeWarnings* warnings);
int CheckBobinesConnectees(CFctBase* bloc, CListeWarnings* warnings, uint32_t code);
int CheckContactUtilise(CFctBase* bloc, CListeWarnings* warnings);
int CheckBobinesUniques(CFctBase* bloc, CListeWarnings* warnings);
} // namespace LdChecks

// Every ladder element class derives from this layer with its type code.
// The class's constructor sets the family template and the pictures once
// (they are shared by every element of the class).
template <uint16_t N>
class CFctStandardLD : public CFctStandard<N>, public IFctFamilleLd {
public:
    const SEnregistrementLd& GetFamilleLd() const override { return s_Famille; }
    uint32_t GetMnemonique() const override { return PackMnemonique(s_Famille); }
    // A ladder element has no block picture of the FBD kind.
    uint32_t GetBitmap() const override { return 0; }
    uint32_t GetBitmapEntree(int) const override { return s_nImageA; }
    uint32_t GetBitmapSortie(int i) const override { return i < 1 ? s_nImageA : s_nImageB; }
    bool IsBitmapEntreeSortieDiff(int) const override { return false; }
    int GetNbEntreesBitmap() const override { return 0; }

    // The coherence check of the element classes (slot 10).
    virtual int CheckParamLd(CListeWarnings* /*warnings*/) { return 1; }
    int CheckParam(CListeWarnings* warnings) override { return CheckParamLd(warnings); }
    using CFctStandard<N>::CheckParam;

    // The parameter summary and the texts of the element list (columns
    // 1-7); the base gives the root class's summary, the type name, the
    // name and the comment. The root class's slot reads the same summary.
    void GetTexteParam(std::string& texte) override { texte = GetTexteParam(); }
    virtual std::string GetTexteParam()
    {
        std::string texte;
        CFctStandard<N>::GetTexteParam(texte);
        return texte;
    }

    // The parameter box: the class's marks under its summary, or the root
    // class's box when the class has none.
    virtual bool GetBoiteLd(SBoiteLd& /*boite*/) { return false; }
    void CalcRectParam(IFctDc& dc, SFctRect& rect) override
    {
        SBoiteLd boite;
        if (GetBoiteLd(boite)) {
            CalcRectBoiteLd(*this, boite, dc, rect);
        } else {
            CFctStandard<N>::CalcRectParam(dc, rect);
        }
    }
    void DrawParam(IFctDc& dc, const SFctRect& rect) override
    {
        SBoiteLd boite;
        if (GetBoiteLd(boite)) {
            DrawBoiteLd(*this, boite, dc, rect);
        } else {
            CFctStandard<N>::DrawParam(dc, rect);
        }
    }
    virtual std::string GetTexteColonne(int colonne)
    {
        switch (colonne) {
        case 1: return this->GetNomType();
        case 2: return this->GetNom(1);
        case 7: return this->GetCommentaire();
        default: return {};
        }
    }

    // The parameter sheet: the class's own page (when it has one) after the
    // common page, titled by the description line.
    void EditParam(int ligne) override
    {
        std::unique_ptr<IFctParamPage> page = CreePageLd(GetDialogueParam(), this, IsPageLiee());
        SPagesParam pages;
        if (page) {
            pages.pages[0] = page.get();
            pages.nPages = 1;
        }
        this->EditParamSheet(pages, this->GetTitreLigne(ligne));
    }
    // The dialog id of the class's own page, 0 for none.
    virtual int GetDialogueParam() const { return 0; }
    // Whether the page is given the element itself.
    virtual bool IsPageLiee() const { return true; }

    int CheckReset(bool flag, CListeWarnings* w) { return LdChecks::CheckReset(this, flag, w); }
    int CheckBobinesConnectees(CListeWarnings* w, uint32_t code)
    {
        return LdChecks::CheckBobinesConnectees(this, w, code);
    }
    int CheckContactUtilise(CListeWarnings* w) { return LdChecks::CheckContactUtilise(this, w); }
    int CheckBobinesUniques(CListeWarnings* w) { return LdChecks::CheckBobinesUniques(this, w); }

protected:
    static void SetFamille(uint32_t cle1, uint32_t cle2, std::initializer_list<uint32_t> sous,
                           uint32_t imageA, uint32_t imageB)
    {
        s_Famille = SEnregistrementLd{};
        s_Famille.nCle1 = cle1;
        s_Famille.nCle2 = cle2;
        for (uint32_t letter : sous) {
            if (s_Famille.nSousElements < LD_NB_SOUS_ELEMENTS) {
                s_Famille.sousElements[s_Famille.nSousElements++] = letter;
            }
        }
        s_nImageA = imageA;
        s_nImageB = imageB;
    }

    inline static SEnregistrementLd s_Famille{};
    inline static uint32_t s_nImageA = 0;
    inline static uint32_t s_nImageB = 0;
};

// The page of a dialog id through the ladder services, tied to the element
// when asked; null without a page maker.
std::unique_ptr<IFctParamPage> CreePageLd(int dialogue, CFctBase* bloc, bool liee);

// Installs the ladder element classes and the rung grid in the block
// factory in place of the plain templates.
void RegisterBlocsLd();

#pragma once
// The per-type block templates: every compiled-in block class is one
// instance of them, parameterised by its 16-bit type code N. They hold the
// statics shared by every block of a type (type code, mode word, descriptor,
// the catalogue's three texts, the FBD bitmap ids) and answer every slot
// that reads them. Tests that change a type's statics restore them.
#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctPagesBlocs.h"
#include "blocks/FctParam.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/UiUtils.h"

// The mode word a type starts with.
constexpr uint32_t FctModeTypeInitial(uint16_t type)
{
    switch (type) {
    case 33: case 34: case 35: case 36: case 39: case 40: case 49: case 50:
    case 51: case 52: case 54: case 55: case 56: case 57: case 59: case 60:
        return FCT_MODE_TYPE_ENTREE;
    case 42: case 43: case 44: case 45: case 46: case 47: case 48:
        return FCT_MODE_TYPE_SFC;
    case 2: case 21: case 22: case 23: case 25: case 31:
        return FCT_MODE_TYPE_LOGIQUE;
    case 37: case 38: case 53: case 61:
        return FCT_MODE_TYPE_SORTIE;
    default:
        return type >= 151 && type <= 174 ? 0u : static_cast<uint32_t>(FCT_MODE_TYPE_FONCTION);
    }
}

// Whether a mode word read from a stream may replace the mode word of a
// type: it must be one of the known words, and it may not move a type into
// or out of the chart category, whose pins are placed only by the classes
// that know their fixed positions (a stray word would leave every block of
// the type without pins, or chart blocks with pins in the wrong places).
constexpr bool FctModeTypeAcceptable(uint16_t type, uint32_t mode)
{
    const bool connu = mode == 0 || mode == FCT_MODE_TYPE_ENTREE || mode == FCT_MODE_TYPE_FONCTION
        || mode == FCT_MODE_TYPE_METIER || mode == FCT_MODE_TYPE_SFC || mode == FCT_MODE_TYPE_LOGIQUE
        || mode == FCT_MODE_TYPE_SORTIE;
    return connu && (mode == FCT_MODE_TYPE_SFC) == (FctModeTypeInitial(type) == FCT_MODE_TYPE_SFC);
}

template <uint16_t N>
class CFctBaseFonction : public CFctBase {
public:
    static constexpr uint16_t kType = N;

    CFctBaseFonction()
    {
        m_nKind = OBJ_FONCTION;
        s_nType = N;
    }

    // The block stream, then the mode word, and on any medium but the
    // project file the block's subscriber lists. Loading replaces the mode
    // word of the whole type when the stored word is acceptable for it, and
    // keeps it otherwise. Can throw CBaseException.
    bool Serialize(CBaseBuffer& ar) override
    {
        CFctBase::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteDWord(s_nModeType);
            if (ar.GetMedium() != MEDIUM_FICHIER) {
                SerializeListesAbonnes(ar, this, 1);
            }
        } else {
            uint32_t mode = 0;
            ar.ReadDWord(mode);
            if (FctModeTypeAcceptable(N, mode)) {
                s_nModeType = mode;
            }
        }
        return true;
    }

    uint16_t GetType() const override { return s_nType; }
    // The display flags, then the mode word.
    size_t OctetsApresCommentaire() const override { return CFctBase::OctetsApresCommentaire() + 4; }
    uint32_t SetModeType(uint32_t v) override
    {
        s_nModeType = v;
        return v;
    }
    uint32_t GetModeType() const override { return s_nModeType; }

    // Fetches the type's definition once for the run.
    int LoadDescriptor() override
    {
        if (s_pDefFonction) {
            return 1;
        }
        s_pDefFonction = std::make_unique<SDefFonction>();
        const auto& hook = FctServices().getDefFonction;
        if (hook && hook(N, s_pDefFonction.get())) {
            return 1;
        }
        FreeDescriptor();
        return 0;
    }
    void FreeDescriptor() override { s_pDefFonction.reset(); }
    const SDefFonction* GetDescriptor() const override { return s_pDefFonction.get(); }

    inline static uint16_t s_nType = 0;
    inline static uint32_t s_nModeType = FctModeTypeInitial(N);
    inline static std::unique_ptr<SDefFonction> s_pDefFonction;
};

template <uint16_t N>
class CFctStandard : public CFctBaseFonction<N> {
public:
    CFctStandard() { this->m_strLibelle.clear(); }
    // Leaves the graph first.
    ~CFctStandard() override
    {
        if (this->m_pGraphe != nullptr) {
            this->m_pGraphe->RemoveObjet(this);
        }
    }

    std::string GetLibelle() override
    {
        this->m_strLibelle = ExtractField(s_strDescription1, ';', 0, true);
        return this->m_strLibelle;
    }
    std::string GetLibelleLigne(int ligne) override
    {
        const std::string line = ExtractField(s_strDescription1, '\n', ligne & 0xFF, true);
        this->m_strLibelle = ExtractField(line, ';', 0, true);
        return this->m_strLibelle;
    }
    std::string GetTitreLigne(int ligne) override
    {
        const std::string line = ExtractField(s_strDescription1, '\n', ligne & 0xFF, true);
        this->m_strLibelle = ExtractField(line, ';', 1, true);
        return this->m_strLibelle;
    }
    std::string GetNomType() override
    {
        std::string nom = ExtractField(ExtractField(s_strDescription1, '\n', 0), ';', 0, true);
        if (nom.empty()) {
            nom = CFctBase::GetNomType();
        }
        return nom;
    }
    void SetDescriptions(const std::string& description, const std::string& entrees,
                         const std::string& sorties) override
    {
        s_strDescription1 = description;
        s_strDescription2 = entrees;
        s_strDescription3 = sorties;
    }
    void GetDescription2(std::string& texte) override { texte = s_strDescription2; }
    void GetDescription3(std::string& texte) override { texte = s_strDescription3; }

    // Pin graphics at the positions GetPositionPin gives.
    void CreateConnexions(IFctPinBuilder* graphic) override
    {
        if (graphic == nullptr) {
            return;
        }
        int left = 0, top = 0, right = 0, bottom = 0;
        graphic->GetRect(left, top, right, bottom);
        for (int i = 0; i < this->GetNbEntrees(); ++i) {
            PlaceConnexion(graphic, 1, i, this->GetEntreeDescr(i), "I%d%c", right - left, bottom - top);
        }
        for (int i = 0; i < this->GetNbSorties(); ++i) {
            PlaceConnexion(graphic, 0, i, this->GetSortieDescr(i), "O%d%c", right - left, bottom - top);
        }
    }

    inline static std::string s_strDescription1;
    inline static std::string s_strDescription2;
    inline static std::string s_strDescription3;

protected:
    // Runs the block's parameter sheet titled with description line `ligne`:
    // the common page, then the class's own pages (none: count 0).
    int EditParamPages(int ligne, SPagesParam& pages)
    {
        const std::string titre = this->GetTitreLigne(ligne);
        return this->EditParamSheet(pages, titre);
    }
    // The sheet of a class without pages of its own.
    int EditParamSansPage(int ligne)
    {
        SPagesParam pages;
        return EditParamPages(ligne, pages);
    }
    // The sheet with one page of the class, made by its dialog id through
    // the page maker; with dialog id 0 or no page maker installed, the
    // common page only. `donneBloc` hands the page the block (pages that
    // show pin labels).
    int EditParamAvecPage(int ligne, uint32_t dialogue, bool donneBloc)
    {
        std::unique_ptr<IFctParamPage> page = dialogue != 0 ? CreateFctPage(dialogue) : nullptr;
        SPagesParam pages;
        if (page) {
            if (donneBloc) {
                page->SetFct(this);
            }
            pages.pages[0] = page.get();
            pages.nPages = 1;
        }
        return EditParamPages(ligne, pages);
    }

private:
    void PlaceConnexion(IFctPinBuilder* graphic, int kind, int i, const char* name, const char* format,
                        int width, int height)
    {
        int numero = 0;
        char side = 0;
        if (name == nullptr || std::sscanf(name, format, &numero, &side) < 1) {
            side = 0;
        }
        int x = 0;
        int y = 0;
        this->GetPositionPin(name, x, y);
        if (x == -1 && y == -1) {
            return;
        }
        int cx = 0;
        int cy = 0;
        const bool input = kind == 1;
        if (input && (side == 'L' || side == 'l')) {
            graphic->CreatePin(kind, i, false, cx, cy);
            x = -cx - 1;
            y = y - cy / 2;
        } else if (input && (side == 'U' || side == 'u')) {
            graphic->CreatePin(kind, i, true, cx, cy);
            x = x - cx / 2;
            y = -cy - 1;
        } else if (!input && (side == 'D' || side == 'd')) {
            graphic->CreatePin(kind, i, true, cx, cy);
            x = x - cx / 2;
            y = height + 1;
        } else if (!input && (side == 'R' || side == 'r')) {
            graphic->CreatePin(kind, i, false, cx, cy);
            x = width;
            y = y - cy / 2;
        } else {
            graphic->CreatePinSansTaille(kind, i);
        }
        graphic->PlacePin(x, y);
    }
};

template <uint16_t N>
class CFctStandardFBD : public CFctStandard<N> {
public:
    uint32_t GetBitmap() const override { return s_nBitmapBloc; }
    uint32_t GetBitmapEntree(int i) const override { return i >= 0 && i < 16 ? s_nBitmapsEntree[i] : 0; }
    uint32_t GetBitmapSortie(int i) const override { return i >= 0 && i < 16 ? s_nBitmapsSortie[i] : 0; }
    bool IsBitmapEntreeSortieDiff(int i) const override { return GetBitmapEntree(i) != GetBitmapSortie(i); }
    // For input and output types: the leading non-zero input bitmap ids.
    int GetNbEntreesBitmap() const override
    {
        const uint32_t mode = this->GetModeType();
        if (mode != FCT_MODE_TYPE_ENTREE && mode != FCT_MODE_TYPE_SORTIE) {
            return 0;
        }
        int n = 0;
        while (n < 16 && s_nBitmapsEntree[n] != 0) {
            ++n;
        }
        return n;
    }

    // The class's bitmap ids, set once by its constructor.
    static void SetBitmaps(uint32_t bloc, const std::array<uint32_t, 16>& entrees,
                           const std::array<uint32_t, 16>& sorties)
    {
        s_nBitmapBloc = bloc;
        s_nBitmapsEntree = entrees;
        s_nBitmapsSortie = sorties;
    }
    // The same from the leading entries of each table; the rest are 0.
    static void SetBitmaps(uint32_t bloc, std::initializer_list<uint32_t> entrees,
                           std::initializer_list<uint32_t> sorties)
    {
        SetBitmaps(bloc, Table(entrees), Table(sorties));
    }

    inline static uint32_t s_nBitmapBloc = 0;
    inline static std::array<uint32_t, 16> s_nBitmapsEntree{};
    inline static std::array<uint32_t, 16> s_nBitmapsSortie{};

private:
    static std::array<uint32_t, 16> Table(std::initializer_list<uint32_t> ids)
    {
        std::array<uint32_t, 16> table{};
        size_t i = 0;
        for (uint32_t id : ids) {
            if (i < table.size()) {
                table[i++] = id;
            }
        }
        return table;
    }
};

// Installs block class T with the factory for its type code.
template <class T>
void RegisterFbdClasse(uint16_t type = T::kType)
{
    CFctGraphe::RegisterBloc(type, [] { return static_cast<CFctBase*>(new T()); });
}

// The ladder layer of the template (CFctStandardLD<N>) belongs to the ladder
// library; until it registers its classes, ladder types are plain templates.

// The placeholder block: type 0, made for a code that neither a class nor a
// library knows; it keeps the code and, once the program is loaded, files a
// warning and leaves.
class CFctInconnue final : public CFctStandardFBD<0> {
public:
    explicit CFctInconnue(uint16_t code = 0);
    ~CFctInconnue() override;
    void ResolveReferences() override;
    std::string GetLibelle() override { return {}; }
    std::string GetLibelleLigne(int) override { return {}; }
    int LoadDescriptor() override { return 1; }
    void FreeDescriptor() override {}
    const SDefFonction* GetDescriptor() const override;
    uint16_t GetCodeConserve() const { return m_nCode; }

private:
    uint16_t m_nCode = 0;
};

// Texts of the placeholder's warnings.
enum : uint32_t {
    IDS_FCT_INDISPONIBLE_NUM = 37063, // "La fonction n°%d n'est pas disponible ..."
    IDS_FCT_INDISPONIBLE = 37545,     // "La fonction %s n'est pas disponible ..."
};

/*
 * Keeps a ladder program as one flat array of words: the row count, the record count, six cells
 * per row, then variable-length family records. A cell holds an item index, a flag for the
 * family's second key and link bits; a record says which range of indexes its elements own, so
 * elements are placed and decoded by way of the records. Records must therefore exist before
 * elements are placed or a grid is copied. The free functions at the end redo the same layout
 * arithmetic on raw block data and on an exported table, without a grid object.
 */
#include "ladder/FctLdDispatcher.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

#include "blocks/FctGraphe.h"

namespace {

// First position CalcIndexBaseLd gives a family whose number character is unknown, so that numbers
// below 28 do not match it.
constexpr int kLongueurAlphabet = 28;

SEnregistrementLd MakeFamilleGrille()
{
    SEnregistrementLd t;
    t.nCle1 = 16;
    t.nCle2 = 16;
    return t;
}

const SEnregistrementLd kFamilleGrille = MakeFamilleGrille();

// A word of a data record as the grid stores it, 0 without a value.
uint32_t MotData(const SFctData& data, int k)
{
    if (k < 0 || k >= FCT_NB_PARAMS || !data.params[k].pValeur) {
        return 0;
    }
    return data.params[k].pValeur->mot[0];
}

} // namespace

// Records store their first number as a character while callers pass positions, so it is converted
// here before any comparison or subtraction.
int LdPositionNumero(uint32_t c)
{
    return CFctGraphe::FindNumeroCaractere(c);
}

CFctLdDispatcher::CFctLdDispatcher() = default;

// ---------------------------------------------------------------- slots

void CFctLdDispatcher::ResolveReferences()
{
    // The base may delete the block when its load failed.
    if (GetMessageChargement() != nullptr) {
        CFctBase::ResolveReferences();
        return;
    }
    CFctBase::ResolveReferences();
    LibereParamsInutiles();
    RestaurerGenres();
}

// Follows the layout of the writers: cells, then record headers and sub-elements. Words that
// already have a type are left alone, so a second run changes nothing.
void CFctLdDispatcher::RestaurerGenres()
{
    SFctData* data = GetData();
    if (data == nullptr) {
        return;
    }
    // Only the first words have a type in the shared definition; the kinds
    // of the others are not stored, and a word without one cannot be
    // compiled. Each takes the kind the grid gives it when it writes it.
    const auto poser = [data](int k, uint32_t kind) {
        if (k >= 0 && k < data->nMots && k < FCT_NB_PARAMS && data->params[k].pValeur && data->params[k].nType == 0) {
            data->params.Slot(static_cast<size_t>(k)).nType = kind;
        }
    };
    for (int r = 0; r < GetNbLignes(); ++r) {
        for (int c = 0; c < LD_NB_COLONNES; ++c) {
            poser(6 * r + c + 2, LD_KIND_MOT_LIBRE);
        }
    }
    ForEachEnregistrement([&poser](uint16_t o, const SEnregistrementLd& image) {
        for (int k = 0; k < 4; ++k) {
            poser(o + k, LD_KIND_MOT);
        }
        poser(o + 4, LD_KIND_MOT_LIBRE);
        poser(o + 5, LD_KIND_MOT);
        for (int k = 0; k < image.nSousElements; ++k) {
            poser(o + 6 + k, LD_KIND_MOT);
        }
        return false;
    });
}

const SEnregistrementLd& CFctLdDispatcher::GetFamilleLd() const
{
    return kFamilleGrille;
}

uint32_t CFctLdDispatcher::GetMnemonique() const
{
    return PackMnemonique(kFamilleGrille);
}

int CFctLdDispatcher::LoadDescriptor()
{
    CFctBaseFonction<LD_TYPE_DISPATCHER>::LoadDescriptor();
    SDefFonction* d = s_pDefFonction.get();
    if (d == nullptr) {
        // No definition to rename: the grid is made all the same (the
        // logic model has told why); a later call tries again.
        return 1;
    }
    const int count = std::min(GetNbParamMots(), FCT_NB_PARAMS);
    for (int k = 0; k < count; ++k) {
        std::snprintf(d->params[k].label, sizeof(d->params[k].label), "P%d", k + 1);
    }
    return 1;
}

// ---------------------------------------------------------------- cells

uint16_t CFctLdDispatcher::CelluleBrute(int r, int c) const
{
    if (!IsDansGrille(r, c)) {
        return 0;
    }
    return static_cast<uint16_t>(Mot(6 * r + c + 2));
}

// Writes the kind along with the value. A word without a value object is skipped silently: nothing
// is allocated here, so the storage has to exist beforehand.
void CFctLdDispatcher::SetMot(int k, uint32_t value, uint32_t kind)
{
    SFctData* data = GetData();
    if (data == nullptr || k < 0 || k >= FCT_NB_PARAMS || !data->params[k].pValeur) {
        return;
    }
    data->params.Slot(static_cast<size_t>(k)).nType = kind;
    data->params[k].pValeur->mot[0] = value;
}

uint16_t CFctLdDispatcher::GetCellule(int r, int c) const
{
    // Bits 10 and 11 are left out; DecodeCellule needs the second-key flag and so reads the raw
    // cell instead.
    return static_cast<uint16_t>(CelluleBrute(r, c) & 0xF3FF);
}

// Clears the bits of mask, then ORs value in whole: bits outside the mask are set too, which
// CopieGrille uses with a mask of 0.
void CFctLdDispatcher::SetCelluleBits(int r, int c, uint16_t mask, uint16_t value)
{
    if (!IsDansGrille(r, c)) {
        return;
    }
    const uint16_t cell = static_cast<uint16_t>((CelluleBrute(r, c) & ~mask) | value);
    SetParamMot(6 * r + c + 2, cell);
}

void CFctLdDispatcher::ClearCellule(int r, int c)
{
    if (!IsDansGrille(r, c)) {
        return;
    }
    SetMot(6 * r + c + 2, 0, LD_KIND_MOT_LIBRE);
}

void CFctLdDispatcher::SetCelluleOccupee(int r, int c, int v)
{
    SetCelluleBits(r, c, 0x03FF, v == 1 ? 1 : 0);
}

void CFctLdDispatcher::SetCelluleFlag(int r, int c, bool on)
{
    SetCelluleBits(r, c, LD_CELLULE_FLAG, on ? LD_CELLULE_FLAG : 0);
}

bool CFctLdDispatcher::IsCelluleFlag(int r, int c) const
{
    return (CelluleBrute(r, c) & LD_CELLULE_FLAG) != 0;
}

// Elements of a record lie side by side, each followed by its sub-elements: with base 2, first
// position 1 and two sub-elements, position 3 starts at 2 + 2 * 3 = 8, and offset 1 gives 9.
// Without a matching record the cell is emptied but keeps its link bits.
void CFctLdDispatcher::SetCelluleItem(int r, int c, uint32_t key, uint8_t p, int offset)
{
    uint16_t o = 0;
    SEnregistrementLd e;
    uint16_t item = 0;
    uint16_t flag = 0;
    if (FindEnregistrement(key, p, o, e)) {
        item = static_cast<uint16_t>(e.nBase + (p - LdPositionNumero(e.nPremier)) * (e.nSousElements + 1) + offset);
        flag = e.nCle2 == key ? LD_CELLULE_FLAG : 0;
    }
    // Only bits 0-9 hold the item: an index past them would spill into the
    // flag and link bits.
    SetCelluleBits(r, c, 0x07FF, static_cast<uint16_t>(flag | (item & LD_CELLULE_ITEM)));
}

void CFctLdDispatcher::SetCelluleElement(int r, int c, uint32_t key, uint8_t p)
{
    SetCelluleItem(r, c, key, p, 0);
}

void CFctLdDispatcher::SetCelluleSousElement(int r, int c, uint32_t key, uint8_t p, uint8_t s)
{
    SetCelluleItem(r, c, key, p, s + 1);
}

// Inverse of SetCelluleItem. sub is 0 for the element itself and counts from 1 for sub-elements,
// one more than the s of SetCelluleSousElement. The outputs stay unchanged when no record owns the
// index.
bool CFctLdDispatcher::DecodeCellule(int r, int c, uint32_t& key, uint8_t& p, uint8_t* sub,
                                     SEnregistrementLd* record) const
{
    const uint16_t cell = CelluleBrute(r, c);
    const int idx = cell & LD_CELLULE_ITEM;
    const bool second = (cell & LD_CELLULE_FLAG) != 0;
    // Indexes 0 (empty) and 1 (wire) never belong to an element, even in a
    // record whose base is not set yet.
    if (idx < 2) {
        return false;
    }
    return ForEachEnregistrement([&](uint16_t, const SEnregistrementLd& e) {
        const int largeur = (e.nSousElements + 1) * e.nNombre;
        if (idx < e.nBase || idx >= e.nBase + largeur) {
            return false;
        }
        const int n1 = e.nSousElements + 1;
        // With base 2 and two sub-elements, index 9 gives k = 7 / 3 = 2, the third element, and
        // the remainder 1 is its first sub-element.
        const int k = (idx - e.nBase) / n1;
        key = second ? e.nCle2 : e.nCle1;
        p = static_cast<uint8_t>(LdPositionNumero(e.nPremier) + k);
        if (sub != nullptr) {
            *sub = e.nSousElements > 0 ? static_cast<uint8_t>(idx - e.nBase - k * n1) : 0;
        }
        if (record != nullptr) {
            *record = e;
        }
        return true;
    });
}

// Scans row by row and stops at the first match. On failure r and c become 0, which is also a real
// cell, so the return value has to be tested.
bool CFctLdDispatcher::FindCellule(int& r, int& c, uint16_t index) const
{
    const int lignes = GetNbLignes();
    for (int rr = 0; rr < lignes; ++rr) {
        for (int cc = 0; cc < LD_NB_COLONNES; ++cc) {
            if ((GetCellule(rr, cc) & LD_CELLULE_ITEM) == index) {
                r = rr;
                c = cc;
                return true;
            }
        }
    }
    r = 0;
    c = 0;
    return false;
}

CFctBase* CFctLdDispatcher::GetBlocCellule(int r, int c) const
{
    CFctGraphe* graphe = GetGraphe();
    // Items from 512 up never lead to a block, even where a record covers them.
    if (graphe == nullptr || (GetCellule(r, c) & LD_CELLULE_ITEM) >= 512) {
        return nullptr;
    }
    uint32_t key = 0;
    uint8_t p = 0;
    SEnregistrementLd e;
    if (!DecodeCellule(r, c, key, p, nullptr, &e)) {
        return nullptr;
    }
    // An element's block number is its family letter (the first key) and
    // its number position.
    return graphe->GetBloc(CFctBase::MakeNumeroBlocLd(static_cast<uint8_t>(e.nCle1), p));
}

// ---------------------------------------------------------------- records

template <typename F>
bool CFctLdDispatcher::ForEachEnregistrement(F f) const
{
    // The walk follows the record count, so a damaged grid whose sizes run
    // past the words cannot loop.
    const int count = static_cast<int>(Mot(1) & 0xFF);
    // f receives the offset and image of a record and ends the walk by returning true, which then
    // becomes the result of the walk.
    int o = GetPremierEnregistrement();
    for (int i = 0; i < count && o < FCT_NB_PARAMS; ++i) {
        SEnregistrementLd e;
        ReadEnregistrement(static_cast<uint16_t>(o), e);
        if (f(static_cast<uint16_t>(o), e)) {
            return true;
        }
        // The step uses the stored size word as it is, not the image's count, which is capped on
        // reading; with the cap, the walk could land inside a long record.
        o += static_cast<int>(Mot(o + 5) & 0xFFFF) + 6;
    }
    return false;
}

uint16_t CFctLdDispatcher::GetFinGrille() const
{
    const int count = static_cast<int>(Mot(1) & 0xFF);
    int o = GetPremierEnregistrement();
    for (int i = 0; i < count && o < FCT_NB_PARAMS; ++i) {
        o += static_cast<int>(Mot(o + 5) & 0xFFFF) + 6;
    }
    return static_cast<uint16_t>(std::min(o, 0xFFFF));
}

void CFctLdDispatcher::ReadEnregistrement(uint16_t o, SEnregistrementLd& image) const
{
    image = SEnregistrementLd{};
    image.nCle1 = Mot(o);
    image.nCle2 = Mot(o + 1);
    image.nNombre = static_cast<uint8_t>(Mot(o + 2));
    image.nPremier = static_cast<uint8_t>(Mot(o + 3));
    image.nBase = static_cast<uint16_t>(Mot(o + 4));
    image.nSousElements = static_cast<uint8_t>(std::min<uint32_t>(Mot(o + 5), LD_NB_SOUS_ELEMENTS));
    for (int k = 0; k < image.nSousElements; ++k) {
        image.sousElements[k] = Mot(o + 6 + k);
    }
}

// The size word fixes where the next record starts, so rewriting a record in place with another
// sub-element count would misplace the ones after it.
void CFctLdDispatcher::WriteEnregistrement(uint16_t o, const SEnregistrementLd& image)
{
    const int n = std::min<int>(image.nSousElements, LD_NB_SOUS_ELEMENTS);
    SetMot(o, image.nCle1, LD_KIND_MOT);
    SetMot(o + 1, image.nCle2, LD_KIND_MOT);
    SetMot(o + 2, image.nNombre, LD_KIND_MOT);
    SetMot(o + 3, image.nPremier, LD_KIND_MOT);
    SetMot(o + 4, image.nBase, LD_KIND_MOT_LIBRE);
    SetMot(o + 5, static_cast<uint32_t>(n), LD_KIND_MOT);
    for (int k = 0; k < n; ++k) {
        SetMot(o + 6 + k, image.sousElements[k], LD_KIND_MOT);
    }
}

// Derives the second key as the lower-case form of the new one, 'T' giving 't'; a second key of 0
// stays 0. Matches are gathered first and written once the walk has ended.
void CFctLdDispatcher::RenommeFamille(uint32_t ancienne, uint32_t nouvelle)
{
    std::vector<std::pair<uint16_t, SEnregistrementLd>> renommes;
    ForEachEnregistrement([&](uint16_t o, const SEnregistrementLd& e) {
        if (e.nCle1 == ancienne) {
            renommes.emplace_back(o, e);
        }
        return false;
    });
    for (auto& [o, e] : renommes) {
        e.nCle1 = nouvelle;
        e.nCle2 = e.nCle2 != 0 ? static_cast<uint32_t>(std::tolower(static_cast<int>(nouvelle))) : 0;
        WriteEnregistrement(o, e);
    }
}

// Reads the record at o, then moves o to the next one, or to 0 after the last. The last image
// arrives together with that 0, so it has to be used before o is tested.
void CFctLdDispatcher::GetNextEnregistrement(uint16_t& o, SEnregistrementLd& image) const
{
    ReadEnregistrement(o, image);
    const int next = o + static_cast<int>(Mot(o + 5) & 0xFFFF) + 6;
    o = next >= GetFinGrille() ? 0 : static_cast<uint16_t>(next);
}

void CFctLdDispatcher::AddEnregistrement(const SEnregistrementLd& image)
{
    // The record goes in before the count is raised, because GetFinGrille walks by that count;
    // nMots is set last so that it takes in the new record.
    WriteEnregistrement(GetFinGrille(), image);
    const uint32_t count = Mot(1);
    SetParamMot(1, (count & ~0xFFu) | ((count + 1) & 0xFF));
    if (SFctData* data = GetData()) {
        data->nMots = static_cast<uint16_t>(std::min<int>(GetFinGrille(), FCT_NB_PARAMS));
    }
}

// Takes the first record that has the key in either place and covers p: first position 1 with
// three elements covers 1 to 3.
bool CFctLdDispatcher::FindEnregistrement(uint32_t key, uint8_t p, uint16_t& o, SEnregistrementLd& image) const
{
    return ForEachEnregistrement([&](uint16_t offset, const SEnregistrementLd& e) {
        const int premier = LdPositionNumero(e.nPremier);
        if ((e.nCle1 == key || e.nCle2 == key) && premier <= p && p < premier + e.nNombre) {
            o = offset;
            image = e;
            return true;
        }
        return false;
    });
}

// Index of sub-element s, counted from 0: base 2, first position 1, two sub-elements, p = 2 and s
// = 1 give 2 + 3 + 1 + 1 = 7. The answer is 0 when no record covers p.
uint16_t CFctLdDispatcher::GetIndexElement(uint32_t key, uint8_t p, uint8_t s) const
{
    uint16_t o = 0;
    SEnregistrementLd e;
    if (!FindEnregistrement(key, p, o, e)) {
        return 0;
    }
    return static_cast<uint16_t>(e.nBase + (p - LdPositionNumero(e.nPremier)) * (e.nSousElements + 1) + s + 1);
}

// ---------------------------------------------------------------- whole grid

void CFctLdDispatcher::InitGrille(int lignes)
{
    // Written first, as the loop takes its limit from GetNbLignes. The record count in word 1 is
    // not touched.
    SetParamMot(0, static_cast<uint32_t>(lignes));
    for (int r = 0; r < GetNbLignes(); ++r) {
        for (int c = 0; c < LD_NB_COLONNES; ++c) {
            ClearCellule(r, c);
        }
    }
}

// Copies by meaning, not by raw index: an element is decoded with old's records and placed with
// this grid's, whose bases may differ. An element without a record here comes out empty. Cells
// empty in old are not cleared, so items already in this grid stay.
void CFctLdDispatcher::CopieGrille(const CFctLdDispatcher& old)
{
    const int lignes = std::min(GetNbLignes(), old.GetNbLignes());
    for (int r = 0; r < lignes; ++r) {
        for (int c = 0; c < LD_NB_COLONNES; ++c) {
            uint32_t key = 0;
            uint8_t p = 0;
            uint8_t sub = 0;
            const bool decoded = old.DecodeCellule(r, c, key, p, &sub);
            if (decoded && sub > 0) {
                SetCelluleSousElement(r, c, key, p, static_cast<uint8_t>(sub - 1));
            } else if (decoded) {
                SetCelluleElement(r, c, key, p);
            }
            uint16_t bits = old.GetCellule(r, c) & 0xF000;
            if (!decoded && old.IsCelluleOccupee(r, c)) {
                bits |= 1;
            }
            // Mask 0 only adds bits: the links, and item 1 where old has an occupied cell that no
            // record explains.
            SetCelluleBits(r, c, 0, bits);
        }
    }
}

// Recomputes the top four bits of each cell from its own up and down links and the items in it and
// to its right. Items are not changed, so the order of the cells does not matter.
void CFctLdDispatcher::NormaliseLiens()
{
    const int lignes = GetNbLignes();
    auto item = [this](int r, int c) { return (CelluleBrute(r, c) & LD_CELLULE_ITEM) != 0; };
    for (int c = 0; c < LD_NB_COLONNES; ++c) {
        for (int r = 0; r < lignes; ++r) {
            const uint16_t cell = CelluleBrute(r, c);
            const bool occ = item(r, c);
            const bool right = c < LD_NB_COLONNES - 1 && item(r, c + 1);
            const bool up = (cell & LD_CELLULE_LIEN_A) != 0;
            const bool down = (cell & LD_CELLULE_LIEN_B) != 0;
            bool b15 = up;
            bool b14 = down;
            bool b13 = false;
            bool b12 = false;
            if (occ) {
                b13 = up || down || right;
                b12 = right;
            } else if (right) {
                b12 = up || down;
            } else {
                // With no item here or to the right, a vertical link passes through, so one end
                // implies the other except at the grid's edges: a lone down link gives 0xC000 in a
                // middle row but stays 0x4000 in row 0.
                b15 = up || (down && r != 0);
                b14 = down || (up && r != lignes - 1);
            }
            const uint16_t bits = static_cast<uint16_t>((b15 ? 0x8000 : 0) | (b14 ? 0x4000 : 0) |
                                                        (b13 ? 0x2000 : 0) | (b12 ? 0x1000 : 0));
            SetParamMot(6 * r + c + 2, static_cast<uint16_t>((cell & 0x0FFF) | bits));
        }
    }
}

void CFctLdDispatcher::LibereParamsInutiles()
{
    SFctData* data = GetData();
    if (data == nullptr) {
        return;
    }
    const size_t fin = std::min<size_t>(GetNbParams(), data->params.size());
    for (size_t k = data->nMots; k < fin; ++k) {
        SFctParam& param = data->params.Slot(k);
        param.pCle = nullptr;
        param.pValeur.reset();
    }
}

// ---------------------------------------------------------------- export

int ExportGrilleLd(SFctData* const* blocs, SExportGrilleLd& table)
{
    // The first block of the grid type is taken; null entries are skipped. An error return leaves
    // the table as it was.
    const SFctData* grille = nullptr;
    for (int i = 0; blocs != nullptr && i < FCT_NB_TABLE_BLOCS && grille == nullptr; ++i) {
        if (blocs[i] != nullptr && blocs[i]->nType == LD_TYPE_DISPATCHER) {
            grille = blocs[i];
        }
    }
    if (grille == nullptr) {
        return LD_EXPORT_SANS_GRILLE;
    }
    const uint32_t count = MotData(*grille, 1);
    if (count > LD_NB_MAX_ENREGISTREMENTS) {
        return LD_EXPORT_TROP_ENREGISTREMENTS;
    }
    table.nCount = static_cast<uint8_t>(count);
    int o = 6 * static_cast<int>(MotData(*grille, 0) & 0xFF) + 2;
    for (uint32_t i = 0; i < count; ++i) {
        SExportGrilleLd::SEntree& e = table.entrees[i];
        e.nCle1 = MotData(*grille, o);
        e.nCle2 = MotData(*grille, o + 1);
        e.nNombre = static_cast<uint8_t>(MotData(*grille, o + 2));
        e.nPremier = MotData(*grille, o + 3);
        e.nSousElements = static_cast<uint8_t>(MotData(*grille, o + 5));
        o += static_cast<int>(MotData(*grille, o + 5) & 0xFFFF) + 6;
    }
    return 0;
}

// numero holds the key in bits 8 to 14 and the number position in the low byte. The index is 2,
// past empty and wire, plus the items of the families recorded before, plus the elements before
// this one: with C (3 elements, 3 sub-elements) ahead of T (first position 1, 2 sub-elements), T
// at position 2 gives 2 + 12 + 3 = 17. An unknown family gives 2.
uint16_t CalcIndexBaseLd(const SExportGrilleLd& table, uint16_t numero)
{
    const uint32_t key = (numero >> 8) & 0x7F;
    const int p = numero & 0xFF;
    const int count = std::min<int>(table.nCount, LD_NB_MAX_ENREGISTREMENTS);
    int famille = -1;
    int j = 0;
    for (int i = 0; i < count; ++i) {
        const SExportGrilleLd::SEntree& e = table.entrees[i];
        if (e.nCle1 != key) {
            continue;
        }
        // Position 0 alone does not prove that the number exists, so it counts only when the
        // character is really that of number 0.
        const bool present = LdPositionNumero(e.nPremier) != 0 || e.nPremier == CFctGraphe::GetCaractereNumero(0);
        const int premier = present ? LdPositionNumero(e.nPremier) : kLongueurAlphabet;
        // A family's own first number starts its range; an earlier family of
        // the same letter takes the number over only when it lies inside that
        // family's range (the same elements), so that a family never takes
        // item indexes that belong to the families recorded between them.
        if (premier <= p && (p == premier || p < premier + e.nNombre)) {
            famille = i;
            j = premier;
            break;
        }
    }
    int base = 2;
    if (famille < 0) {
        return static_cast<uint16_t>(base);
    }
    for (int k = 0; k < famille; ++k) {
        base += (table.entrees[k].nSousElements + 1) * table.entrees[k].nNombre;
    }
    base += (table.entrees[famille].nSousElements + 1) * (p - j);
    return static_cast<uint16_t>(base);
}

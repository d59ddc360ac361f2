#pragma once
// A zone of the module's text display: a rectangle of character cells, its
// characters and up to four embedded fields (values shown at a position).
// The display pages and the screen editor cut, copy, paste, clear and move
// such zones.
#include "gdi/Geometry.h"

#include <cstdint>
#include <string>

struct SIhmDisplayChamp {
    int32_t x = 0;          // cell of the field's first character
    int32_t y = 0;
    std::string texte;
    // The field's settings, copied as they are. Word 0 is the modifiable
    // flag, word 1 the may-be-modified flag.
    int32_t params[5] = {};

    bool IsModifiable() const { return params[0] != 0; }
    bool MayBeModified() const { return params[1] != 0; }
    // The field's cells: as wide as its text, one row high.
    CRect CellRect() const { return CRect(x, y, x + int(texte.size()), y + 1); }
    // Whether the field's cells meet r; a field with no text meets nothing.
    bool Meets(const CRect& r) const;
};

struct SIhmDisplayZone {
    static constexpr int MAX_CHAMPS = 4;

    CRect rect;             // right and bottom exclusive, always normalised
    std::string texte;      // one character per cell, row after row
    int32_t nbChamps = 0;
    SIhmDisplayChamp champs[MAX_CHAMPS];

    void SetZone(const CRect& r, const std::string& text);
    bool AddChamp(const SIhmDisplayChamp& champ);
    int GetCellIndex(int x, int y) const;
    const SIhmDisplayChamp* GetChamp(int i) const;
    SIhmDisplayChamp* GetChamp(int i);
    // The one field whose cells meet r; none when none or several do.
    const SIhmDisplayChamp* FindChampInRect(const CRect& r) const;
    // Characters of r's cells row by row: inside the zone its character (a
    // blank past the end of the text), outside a character 0.
    std::string GetTexteRect(const CRect& r) const;
    // Widens r until it cuts no field; keeps the orientation r was given in.
    void ExtendToChamps(CRect& r) const;
    bool ExtractZone(const CRect& r, SIhmDisplayZone& out) const;
    // Pastes other (lying inside this zone): the fields it meets are
    // dropped, its own appended, its characters written. False, with this
    // zone unchanged, when other lies outside or the fields would pass 4.
    bool PasteZone(const SIhmDisplayZone& other);
    // Blanks r widened to whole fields and removes the fields it meets.
    bool ClearRect(const CRect& r);
    std::string GetTexteAvecChamps(const CRect& r) const;
    void BlankChamps();
    // Moves the zone and its fields by offset, clamped to stay inside
    // bounds; nothing when the zone lies outside them. Returns the offset
    // applied.
    CPoint MoveZone(CPoint offset, const CRect& bounds);
    void SortChamps();

private:
    void RemoveChamp(int i);
};

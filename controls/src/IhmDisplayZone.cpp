/*
 * Text zone of a character display: a rectangle, its characters row by row, and a bounded array of
 * fields placed on absolute cells. Field text is kept apart from the zone's characters and merged
 * only when asked for. Rectangles exclude their right and bottom edges and may be given with their
 * ends reversed, so they are normalised before use. Edits go through PasteZone, which ClearRect
 * also uses with a blank zone, and they treat a touched field as a whole.
 */
#include "controls/IhmDisplayZone.h"

#include <algorithm>

namespace {
CRect Normalised(CRect r)
{
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    return r;
}

bool Intersects(const CRect& a, const CRect& b)
{
    // Strict comparisons: rectangles that only share an edge do not meet, and an empty one meets
    // nothing.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom && !a.IsRectEmpty()
        && !b.IsRectEmpty();
}

bool Inside(const CRect& inner, const CRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}
}

// A field without text covers no cell, so it never widens a rectangle and is not removed by a
// paste.
bool SIhmDisplayChamp::Meets(const CRect& r) const { return !texte.empty() && Intersects(CellRect(), Normalised(r)); }

void SIhmDisplayZone::SetZone(const CRect& r, const std::string& text)
{
    rect = Normalised(r);
    texte = text;
    nbChamps = 0;
    for (auto& c : champs)
        c = SIhmDisplayChamp();
}

bool SIhmDisplayZone::AddChamp(const SIhmDisplayChamp& champ)
{
    if (nbChamps >= MAX_CHAMPS)
        return false;
    champs[nbChamps++] = champ;
    return true;
}

int SIhmDisplayZone::GetCellIndex(int x, int y) const
{
    if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom)
        return -1;
    // Row by row from the zone's own corner: in a zone (2, 1, 4, 3), cell (3, 2) is 2 * 1 + 1 = 3.
    return rect.Width() * (y - rect.top) + (x - rect.left);
}

const SIhmDisplayChamp* SIhmDisplayZone::GetChamp(int i) const
{
    return i >= 0 && i < nbChamps ? &champs[i] : nullptr;
}

SIhmDisplayChamp* SIhmDisplayZone::GetChamp(int i) { return i >= 0 && i < nbChamps ? &champs[i] : nullptr; }

// Gives a field only when exactly one meets the rectangle; none and several both give null.
const SIhmDisplayChamp* SIhmDisplayZone::FindChampInRect(const CRect& r) const
{
    const SIhmDisplayChamp* found = nullptr;
    for (int i = 0; i < nbChamps; ++i) {
        if (!champs[i].Meets(r))
            continue;
        if (found)
            return nullptr;
        found = &champs[i];
    }
    return found;
}

std::string SIhmDisplayZone::GetTexteRect(const CRect& given) const
{
    const CRect r = Normalised(given);
    std::string out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            int i = GetCellIndex(x, y);
            // A cell outside the zone yields a zero character, one inside but past the end of
            // texte a space. The result therefore has one character per cell asked for.
            if (i < 0)
                out += '\0';
            else
                out += size_t(i) < texte.size() ? texte[size_t(i)] : ' ';
        }
    return out;
}

// Widens r until no field is cut by it, then puts its ends back in the order they were given.
void SIhmDisplayZone::ExtendToChamps(CRect& r) const
{
    const bool rightToLeft = r.right < r.left;
    const bool bottomToTop = r.bottom < r.top;
    r = Normalised(r);
    for (int i = 0; i < nbChamps;) {
        const SIhmDisplayChamp& c = champs[i];
        if (c.Meets(r) && !Inside(c.CellRect(), r)) {
            const CRect f = c.CellRect();
            r = CRect(std::min(r.left, f.left), std::min(r.top, f.top), std::max(r.right, f.right),
                std::max(r.bottom, f.bottom));
            // The larger rectangle may now cut a field already passed, so the scan starts again.
            // It ends because each restart brings one more field wholly inside and r never
            // shrinks.
            i = 0;
            continue;
        }
        ++i;
    }
    if (rightToLeft)
        std::swap(r.left, r.right);
    if (bottomToTop)
        std::swap(r.top, r.bottom);
}

// On refusal out is left as it was. Fields are copied whole, even when they stick out of the
// rectangle, and keep their absolute cells.
bool SIhmDisplayZone::ExtractZone(const CRect& given, SIhmDisplayZone& out) const
{
    const CRect r = Normalised(given);
    if (!Inside(r, rect))
        return false;
    out.SetZone(r, GetTexteRect(r));
    for (int i = 0; i < nbChamps; ++i)
        if (champs[i].Meets(r))
            out.AddChamp(champs[i]);
    return true;
}

// The index must be valid: it is not checked here. Later fields move down one place, which keeps
// their order.
void SIhmDisplayZone::RemoveChamp(int i)
{
    for (int k = i; k + 1 < nbChamps; ++k)
        champs[k] = champs[k + 1];
    champs[--nbChamps] = SIhmDisplayChamp();
}

bool SIhmDisplayZone::PasteZone(const SIhmDisplayZone& other)
{
    if (!Inside(other.rect, rect))
        return false;
    // Fields that stay are counted before anything is touched, so a refusal for lack of room
    // leaves the zone unchanged.
    int kept = 0;
    for (int i = 0; i < nbChamps; ++i)
        kept += champs[i].Meets(other.rect) ? 0 : 1;
    if (kept + other.nbChamps > MAX_CHAMPS)
        return false;
    // texte may be shorter than the rectangle; padding it makes every index from GetCellIndex
    // valid below.
    texte.resize(size_t(rect.Width() * rect.Height()), ' ');
    // A field that goes leaves none of its characters behind, also where it
    // stood out of the pasted rectangle.
    for (int i = nbChamps - 1; i >= 0; --i)
        if (champs[i].Meets(other.rect)) {
            const SIhmDisplayChamp& c = champs[i];
            for (int k = 0; k < int(c.texte.size()); ++k)
                if (const int at = GetCellIndex(c.x + k, c.y); at >= 0)
                    texte[size_t(at)] = ' ';
            // The loop runs downwards, so the removal shifts only fields already examined. The
            // reference c must not be used after this.
            RemoveChamp(i);
        }
    for (int i = 0; i < other.nbChamps; ++i)
        AddChamp(other.champs[i]);
    for (int y = other.rect.top; y < other.rect.bottom; ++y)
        for (int x = other.rect.left; x < other.rect.right; ++x) {
            int src = other.GetCellIndex(x, y);
            texte[size_t(GetCellIndex(x, y))] = size_t(src) < other.texte.size() ? other.texte[size_t(src)] : ' ';
        }
    return true;
}

bool SIhmDisplayZone::ClearRect(const CRect& given)
{
    CRect r = given;
    // Touching one character of a field clears all of it. If that carries r out of the zone,
    // PasteZone refuses and nothing changes.
    ExtendToChamps(r);
    r = Normalised(r);
    SIhmDisplayZone blank;
    blank.SetZone(r, std::string(size_t(r.Width() * r.Height()), ' '));
    return PasteZone(blank);
}

std::string SIhmDisplayZone::GetTexteAvecChamps(const CRect& given) const
{
    CRect r = given;
    ExtendToChamps(r);
    std::string out = GetTexteRect(r);
    for (int i = 0; i < nbChamps; ++i) {
        const SIhmDisplayChamp& c = champs[i];
        if (!c.Meets(r))
            continue;
        int at = GetCellIndex(c.x, c.y);
        if (at < 0 || size_t(at) > out.size())
            continue;
        out.erase(size_t(at), std::min(c.texte.size(), out.size() - size_t(at)));
        out.insert(size_t(at), c.texte);
    }
    return out;
}

void SIhmDisplayZone::BlankChamps()
{
    // Reading the zone back pads a short text to its full size before the fields are blanked.
    std::string out = GetTexteRect(rect);
    for (int i = 0; i < nbChamps; ++i) {
        const SIhmDisplayChamp& c = champs[i];
        if (!c.Meets(rect))
            continue;
        int at = GetCellIndex(c.x, c.y);
        if (at < 0)
            continue;
        for (size_t k = 0; k < c.texte.size() && size_t(at) + k < out.size(); ++k)
            out[size_t(at) + k] = ' ';
    }
    texte = out;
}

CPoint SIhmDisplayZone::MoveZone(CPoint offset, const CRect& bounds)
{
    // A zone already out of bounds stays put; this also guarantees that the lower limit of each
    // clamp is not above its upper one.
    if (!Inside(rect, bounds))
        return CPoint(0, 0);
    // A zone over columns 16..18 in bounds 0..18 can move from -16 to 0. The caller gets the
    // offset really applied.
    offset.x = std::clamp(offset.x, bounds.left - rect.left, bounds.right - rect.right);
    offset.y = std::clamp(offset.y, bounds.top - rect.top, bounds.bottom - rect.bottom);
    rect.OffsetRect(offset.x, offset.y);
    // Fields hold absolute cells, so they have to follow the rectangle.
    for (int i = 0; i < nbChamps; ++i) {
        champs[i].x += offset.x;
        champs[i].y += offset.y;
    }
    return offset;
}

// Reading order, top to bottom then left to right; fields on the same cell keep their relative
// order.
void SIhmDisplayZone::SortChamps()
{
    std::stable_sort(champs, champs + nbChamps, [](const SIhmDisplayChamp& a, const SIhmDisplayChamp& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
}

// The program codec, the listers and the parameter readers and writers.
#include "Codec.h"

#include <algorithm>
#include <cstring>

namespace progload {

namespace {

// Reads bytes from a bounded input.
class Lecteur {
public:
    // The map is kept by reference, so it must outlive the reader. The position never passes the
    // end of the input, which is what lets the remaining length be computed as m_n - m_pos without
    // wrapping.
    Lecteur(const uint8_t* p, size_t n, const SCarteMemoire& carte) : m_p(p), m_n(n), m_carte(carte) {}
    bool Octet(uint8_t& v) {
        if (m_pos >= m_n)
            return false;
        v = m_p[m_pos++];
        return true;
    }
    bool Valeur(uint32_t largeur, uint32_t& v) {
        // Comparing the remaining length with the width, rather than adding the width to the
        // position, cannot overflow. A width of 0 is refused, so a type with no known width ends
        // as an error instead of reading nothing.
        if (largeur == 0 || largeur > 4 || m_n - m_pos < largeur)
            return false;
        v = LireValeur(m_p + m_pos, largeur, m_carte);
        m_pos += largeur;
        return true;
    }
    // Peeks a value without moving.
    bool Voir(uint32_t largeur, uint32_t& v) const {
        if (largeur == 0 || largeur > 4 || m_n - m_pos < largeur)
            return false;
        v = LireValeur(m_p + m_pos, largeur, m_carte);
        return true;
    }
    // There is no bound check here: call it only after Voir has succeeded with the same width, or
    // the position could pass the end and the remaining length would wrap.
    void Sauter(uint32_t n) { m_pos += n; }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_pos = 0;
    const SCarteMemoire& m_carte;
};

// Writes bytes into a bounded output.
class Ecrivain {
public:
    Ecrivain(uint8_t* p, size_t n, const SCarteMemoire& carte) : m_p(p), m_n(n), m_carte(carte) {}
    bool Octet(uint8_t v) {
        if (m_pos >= m_n)
            return false;
        m_p[m_pos++] = v;
        return true;
    }
    bool Valeur(uint32_t largeur, uint32_t v) {
        // A value too wide for its field is refused rather than cut: 0x110 in one byte leaves
        // 0x100 outside the mask 0xFF, so nothing is written and the position stays put.
        if (largeur == 0 || largeur > 4 || m_n - m_pos < largeur || (v & ~Masque(largeur)) != 0)
            return false;
        EcrireValeur(m_p + m_pos, largeur, v, m_carte);
        m_pos += largeur;
        return true;
    }
    // An operand: the area's base plus the offset, at the area's width.
    bool Operande(int zone, uint32_t offset) {
        const SZoneMemoire& z = ZoneDe(m_carte, zone);
        // The test for an empty area must come first, since 0 - 1 would wrap to 0xFFFFFFFF and let
        // every offset through.
        if (z.nombre == 0 || offset > uint32_t(z.nombre) - 1)
            return false;
        // The sum is made in 64 bits so that a high base plus an offset cannot wrap back into
        // range. Valeur then refuses an address that does not fit the area's width: base 0xF0 plus
        // offset 0x20 gives 0x110, too wide for a one-byte area.
        const uint64_t adresse = uint64_t(z.base) + offset;
        if (adresse > 0xFFFFFFFFu)
            return false;
        return Valeur(z.largeur, static_cast<uint32_t>(adresse));
    }
    size_t Position() const { return m_pos; }

private:
    uint8_t* m_p;
    size_t m_n;
    size_t m_pos = 0;
    const SCarteMemoire& m_carte;
};

// The offset of an operand read from the compact form, when it lies in the area.
bool DansZone(const SCarteMemoire& carte, int zone, uint32_t valeur, uint32_t& offset) {
    const SZoneMemoire& z = ZoneDe(carte, zone);
    // The comparison with the base comes first, so the subtraction cannot wrap. With base 0x100
    // and 16 entries, 0x10F gives offset 15 and 0x110 is refused.
    if (valeur < z.base || valeur - z.base >= z.nombre)
        return false;
    offset = valeur - z.base;
    return true;
}

// Inverse of Ecrivain::Operande: reads an address at the area's width and turns it back into an
// offset. The offset is left unchanged on failure, but the input may already have moved, so a
// caller must stop there.
bool LireOperande(Lecteur& in, const SCarteMemoire& carte, int zone, uint32_t& offset) {
    uint32_t v = 0;
    return in.Valeur(ZoneDe(carte, zone).largeur, v) && DansZone(carte, zone, v, offset);
}

// Width of the raw initial value: the parameter width of the single output's
// type, else of the single internal variable's; 0 when neither exists.
uint32_t LargeurBrute(const SDefCodec& d) {
    // The output is looked at first, so an internal variable counts only when there is not exactly
    // one output. Coder and decoder both take the width from here and so agree on the record's
    // length. A result of 0 makes Valeur fail.
    if (d.nbSorties == 1)
        return LargeurParametre(d.typesSorties[0]);
    if (d.nbVarInternes == 1)
        return LargeurParametre(d.typesVarInternes[0]);
    return 0;
}

bool Ajouter(SListeVariables& l, uint32_t type, uint32_t adresse) {
    // List addresses are 16 bits wide, so a larger one is refused before the cast could cut it. A
    // full list is also a failure, never a silent truncation. Duplicates are kept.
    if (l.nombre >= LISTE_CAPACITE || adresse > 0xFFFF)
        return false;
    l.entrees[l.nombre++] = SVariable{type, static_cast<uint16_t>(adresse), 0, 0};
    return true;
}

// Clamps the count to the capacity, so that loops over a list filled elsewhere stay within its
// array.
uint16_t NombreListe(const SListeVariables& l) { return std::min<uint16_t>(l.nombre, LISTE_CAPACITE); }

// Walks the function records of a decoded program; `f` gets the record's words
// and its definition and returns false to stop with a failure.
template <typename F>
int ParcourirProgramme(const uint32_t* prog, size_t nbMots, Definitions& defs, F&& f) {
    // Each record is checked to lie whole within the program before the callback sees it, so the
    // callback may read every word its definition announces. A record has at least two words, so
    // the walk always advances. Only a type word of 0 ends it with success; running out of words
    // is an error.
    size_t i = 0;
    for (;;) {
        if (i >= nbMots)
            return CODEC_ERREUR;
        const uint16_t type = static_cast<uint16_t>(prog[i]);
        if (type == 0)
            return CODEC_OK;
        const SDefCodec* d = defs.Trouver(type);
        if (d == nullptr || nbMots - i < d->MotsEnregistrement())
            return CODEC_ERREUR;
        if (!f(prog + i, *d))
            return CODEC_ERREUR;
        i += d->MotsEnregistrement();
    }
}

} // namespace

std::unique_ptr<SDefCodec> ExtraireDefinition(const SDefFonction& def) {
    // The counts are checked against the fixed arrays before anything is copied, because the loops
    // below index those arrays by these counts. One count too large rejects the whole definition.
    if (def.nbEntrees > DEF_NB_MAX_ENTREES || def.nbSorties > DEF_NB_MAX_SORTIES
        || def.nbOperandes > DEF_NB_MAX_OPERANDES || def.nbParams > DEF_NB_MAX_PARAMS
        || def.nbVarInternes > DEF_NB_MAX_VAR_INTERNES)
        return nullptr;
    auto d = std::make_unique<SDefCodec>();
    d->valeurBrute = def.valeurInit;
    d->nbEntrees = def.nbEntrees;
    d->nbSorties = def.nbSorties;
    d->nbTroisieme = def.nbOperandes;
    d->nbParams = def.nbParams;
    d->nbVarInternes = def.nbVarInternes;
    for (int k = 0; k < def.nbEntrees; ++k)
        d->typesEntrees[k] = def.entrees[k].typeDonnee;
    for (int k = 0; k < def.nbSorties; ++k)
        d->typesSorties[k] = def.sorties[k].typeDonnee;
    for (int k = 0; k < def.nbOperandes; ++k)
        d->typesTroisieme[k] = def.operandes[k].typeDonnee;
    for (int k = 0; k < def.nbVarInternes; ++k)
        d->typesVarInternes[k] = def.varInternes[k].typeDonnee;
    // The parameter types live in a vector, which must be sized before the loop writes by index.
    d->typesParams.resize(def.nbParams);
    for (int k = 0; k < def.nbParams; ++k)
        d->typesParams[k] = def.params[k].typeDonnee;
    return d;
}

// Looks in the cache first and asks the logic model only on a miss. The returned pointer stays
// valid as long as this object, since entries are never removed and each definition sits in its
// own allocation.
const SDefCodec* DefinitionsLogicDefs::Trouver(uint16_t typeId) {
    auto it = m_cache.find(typeId);
    if (it != m_cache.end())
        return it->second.get();
    std::unique_ptr<SDefCodec> d;
    if (m_fn != nullptr) {
        if (!m_tampon)
            m_tampon = std::make_unique<SDefFonction>();
        // The buffer is reused from one call to the next, so it is cleared to keep fields of the
        // previous definition out of this one.
        std::memset(m_tampon.get(), 0, sizeof(SDefFonction));
        if (m_fn(LOGICDEFS_CMD_LECTURE_DEF, nullptr, &typeId, m_tampon.get()) == LOGICDEFS_OK)
            d = ExtraireDefinition(*m_tampon);
    }
    // The raw pointer is taken before the move, which leaves d empty. A failed lookup is cached as
    // null too, so an unknown type is not asked for again.
    const SDefCodec* p = d.get();
    m_cache.emplace(typeId, std::move(d));
    return p;
}

// The mask folds the number onto 0..7, so 8 selects entry 0, and the result is a reference that
// needs no null test.
const SZoneMemoire& ZoneDe(const SCarteMemoire& carte, int zone) { return carte.zones[zone & 7]; }

// Builds the value from its least significant byte up; a nonzero flag means that byte comes first.
// Bytes 12 34 (hex) give 0x3412 with the flag set and 0x1234 with it at 0. The caller must have
// checked that the bytes exist and that the width is at most 4.
uint32_t LireValeur(const uint8_t* p, uint32_t largeur, const SCarteMemoire& carte) {
    uint32_t v = 0;
    for (uint32_t k = 0; k < largeur; ++k) {
        const uint32_t octet = carte.ordreOctets != 0 ? p[k] : p[largeur - 1 - k];
        v |= octet << (8 * k);
    }
    return v;
}

// Mirror of LireValeur, with the same preconditions. Bits above the width are dropped here, so a
// caller that must not lose them has to test the value first, as Ecrivain::Valeur does.
void EcrireValeur(uint8_t* p, uint32_t largeur, uint32_t valeur, const SCarteMemoire& carte) {
    for (uint32_t k = 0; k < largeur; ++k) {
        const uint8_t octet = static_cast<uint8_t>(valeur >> (8 * k));
        if (carte.ordreOctets != 0)
            p[k] = octet;
        else
            p[largeur - 1 - k] = octet;
    }
}

int CoderProgramme(const uint32_t* mots, size_t nbMots, uint8_t* sortie, size_t capacite,
                   size_t& ecrits, const STableMetier& metiers, const SCarteMemoire& carte,
                   Definitions& defs) {
    // Stays 0 on every failure, even though part of the output may already have been written; the
    // real length is set only once the end mark is out.
    ecrits = 0;
    Ecrivain out(sortie, capacite, carte);
    size_t i = 0;
    for (;;) {
        if (i >= nbMots)
            return CODEC_ERREUR; // no end mark within the area
        const uint16_t type = static_cast<uint16_t>(mots[i]);
        if (type == 0) {
            if (!out.Octet(0))
                return CODEC_ERREUR;
            ecrits = out.Position();
            return CODEC_OK;
        }
        uint32_t code = type;
        // A business function (a user type, 200 and up) runs from its slot
        // whatever its number: written as its own number below the first
        // business code, it would name no handler of the firmware.
        if (type >= metiers.premierCode || type >= LOGICDEFS_PREMIER_ID_UTILISATEUR) {
            // The loop does not stop at a match, so if a type appears in several slots the last
            // one is used.
            int slot = -1;
            for (int k = 0; k < metiers.nbSlots && k < METIER_NB_SLOTS_MAX; ++k)
                if (metiers.ids[k] == type)
                    slot = k;
            // The code must fit one byte. With a first code of 240, slot 15 gives 255 and still
            // fits, while slot 16 is reported as having no slot.
            if (slot < 0 || metiers.premierCode + slot > 0xFF)
                return CODEC_SANS_SLOT;
            code = metiers.premierCode + static_cast<uint32_t>(slot);
        }
        const SDefCodec* d = defs.Trouver(type);
        // This check must come before the record is read: it guarantees the block number and every
        // operand word that w steps over below.
        if (d == nullptr || nbMots - i < d->MotsEnregistrement())
            return CODEC_ERREUR;
        const uint32_t* w = mots + i + 2;
        if (!out.Octet(static_cast<uint8_t>(code)) || !out.Valeur(2, mots[i + 1]))
            return CODEC_ERREUR;
        // From here the groups follow one fixed order: inputs, outputs, third group, internal
        // variables, parameter reference, raw value. DecoderProgramme reads the same order, so a
        // change to one must be made in the other. In each loop w advances together with k and
        // ends on the next group's first word.
        for (int k = 0; k < d->nbEntrees; ++k, ++w) {
            bool ok;
            // An input that is not a bit can point to either of two areas. The image word carries
            // a flag for the parameter area, which is removed before the offset is checked and
            // turned into an address.
            if (EstTypeBit(d->typesEntrees[k]))
                ok = out.Operande(ZONE_BITS, *w);
            else if (*w & IMAGE_BIT_OPERANDE)
                ok = out.Operande(ZONE_PARAMETRES, *w & ~IMAGE_BIT_OPERANDE);
            else
                ok = out.Operande(ZONE_OCTETS, *w);
            if (!ok)
                return CODEC_ERREUR;
        }
        for (int k = 0; k < d->nbSorties; ++k, ++w)
            if (!out.Operande(EstTypeBit(d->typesSorties[k]) ? ZONE_BITS : ZONE_OCTETS, *w))
                return CODEC_ERREUR;
        for (int k = 0; k < d->nbTroisieme; ++k, ++w)
            if (!out.Operande(ZONE_PARAMETRES, *w))
                return CODEC_ERREUR;
        for (int k = 0; k < d->nbVarInternes; ++k, ++w)
            if (!out.Operande(EstTypeBit(d->typesVarInternes[k]) ? ZONE_BITS_INTERNES : ZONE_MOTS_INTERNES, *w))
                return CODEC_ERREUR;
        // The increment runs only when the definition has parameters, so w then points at the raw
        // value whether or not a reference was present.
        if (d->AReferenceParam() && !out.Operande(ZONE_PARAMETRES, *w++))
            return CODEC_ERREUR;
        // The raw value must fit its width: a wider value would be cut silently.
        if (d->valeurBrute && !out.Valeur(LargeurBrute(*d), *w++))
            return CODEC_ERREUR;
        i += d->MotsEnregistrement();
    }
}

int DecoderProgramme(const uint8_t* octets, size_t nbOctets, uint32_t* sortie, size_t capacite,
                     const STableMetier& metiers, const SCarteMemoire& carte, Definitions& defs) {
    Lecteur in(octets, nbOctets, carte);
    size_t o = 0;
    for (;;) {
        uint8_t code = 0;
        // The output test comes with the code byte because even the end mark needs one free word.
        if (!in.Octet(code) || o >= capacite)
            return CODEC_ERREUR;
        if (code == 0) {
            sortie[o] = 0;
            return CODEC_OK;
        }
        uint16_t type = code;
        if (code >= metiers.premierCode) {
            // Reverses the slot coding: with a first code of 240, code 242 takes the type id held
            // in slot 2. Codes below the first business code are the type id itself.
            const uint32_t slot = code - metiers.premierCode;
            if (slot >= metiers.nbSlots || slot >= METIER_NB_SLOTS_MAX)
                return CODEC_SANS_SLOT;
            type = metiers.ids[slot];
        }
        const SDefCodec* d = defs.Trouver(type);
        uint32_t bloc = 0;
        // The record and the end word must both fit the output.
        if (d == nullptr || !in.Valeur(2, bloc) || capacite - o < d->MotsEnregistrement() + 1u)
            return CODEC_ERREUR;
        uint32_t* w = sortie + o;
        *w++ = type;
        *w++ = bloc;
        // The capacity test above covers the whole record plus one word, so the writes through w
        // need no check of their own. A 5-word record with 5 words left is refused, as the end
        // word would be the sixth.
        for (int k = 0; k < d->nbEntrees; ++k, ++w) {
            if (EstTypeBit(d->typesEntrees[k])) {
                if (!LireOperande(in, carte, ZONE_BITS, *w))
                    return CODEC_ERREUR;
                continue;
            }
            // Parameter-area inputs and byte-memory inputs share the slot; the
            // address tells them apart.
            const SZoneMemoire& zp = ZoneDe(carte, ZONE_PARAMETRES);
            const SZoneMemoire& zo = ZoneDe(carte, ZONE_OCTETS);
            uint32_t v = 0;
            uint32_t off = 0;
            // The two areas may have different address widths, so the value is peeked at one
            // width, tested, and consumed only on a match. The parameter area is tried first and
            // wins if both would accept. Its offset must stay below the flag, or adding the flag
            // would no longer be reversible.
            if (in.Voir(zp.largeur, v) && DansZone(carte, ZONE_PARAMETRES, v, off) && off < IMAGE_BIT_OPERANDE) {
                in.Sauter(zp.largeur);
                *w = off | IMAGE_BIT_OPERANDE;
            } else if (in.Voir(zo.largeur, v) && DansZone(carte, ZONE_OCTETS, v, off)) {
                in.Sauter(zo.largeur);
                *w = off;
            } else {
                return CODEC_ERREUR;
            }
        }
        for (int k = 0; k < d->nbSorties; ++k, ++w)
            if (!LireOperande(in, carte, EstTypeBit(d->typesSorties[k]) ? ZONE_BITS : ZONE_OCTETS, *w))
                return CODEC_ERREUR;
        for (int k = 0; k < d->nbTroisieme; ++k, ++w)
            if (!LireOperande(in, carte, ZONE_PARAMETRES, *w))
                return CODEC_ERREUR;
        for (int k = 0; k < d->nbVarInternes; ++k, ++w)
            if (!LireOperande(in, carte, EstTypeBit(d->typesVarInternes[k]) ? ZONE_BITS_INTERNES : ZONE_MOTS_INTERNES, *w))
                return CODEC_ERREUR;
        if (d->AReferenceParam() && !LireOperande(in, carte, ZONE_PARAMETRES, *w++))
            return CODEC_ERREUR;
        if (d->valeurBrute && !in.Valeur(LargeurBrute(*d), *w++))
            return CODEC_ERREUR;
        o += d->MotsEnregistrement();
    }
}

int ListerVariables(const uint32_t* programme, size_t nbMots, SListeVariables& bits,
                    SListeVariables& mots, const SCarteMemoire& /*carte*/, Definitions& defs) {
    bits.nombre = 0;
    mots.nombre = 0;
    // Lists inputs of bit type and all outputs; other inputs and internal variables are left out.
    // An address used by several records appears once for each use. On failure the lists may hold
    // a partial, unsorted result.
    const int r = ParcourirProgramme(programme, nbMots, defs, [&](const uint32_t* rec, const SDefCodec& d) {
        const uint32_t* w = rec + 2;
        for (int k = 0; k < d.nbEntrees; ++k, ++w)
            if (EstTypeBit(d.typesEntrees[k]) && !Ajouter(bits, d.typesEntrees[k], *w))
                return false;
        for (int k = 0; k < d.nbSorties; ++k, ++w) {
            const uint32_t t = d.typesSorties[k];
            if (!Ajouter(EstTypeBit(t) ? bits : mots, t, *w))
                return false;
        }
        return true;
    });
    if (r != CODEC_OK)
        return CODEC_ERREUR;
    TrierParametres(bits);
    TrierParametres(mots);
    return CODEC_OK;
}

int ListerParametres(const uint32_t* programme, size_t nbMots, SListeVariables& params,
                     const SCarteMemoire& /*carte*/, const uint8_t* zone, size_t taille,
                     Definitions& defs) {
    params.nombre = 0;
    // Bounded read of one byte of the parameter area. The layouts below take their counts from it,
    // so a count located past the area makes the listing fail.
    auto octet = [&](uint32_t a, uint32_t& v) {
        if (a >= taille)
            return false;
        v = zone[a];
        return true;
    };
    // Adds n entries of one type, `pas` addresses apart; n = 0 adds nothing and succeeds.
    auto suite = [&](uint32_t type, uint32_t debut, uint32_t n, uint32_t pas) {
        for (uint32_t k = 0; k < n; ++k)
            if (!Ajouter(params, type, debut + k * pas))
                return false;
        return true;
    };
    const int r = ParcourirProgramme(programme, nbMots, defs, [&](const uint32_t* rec, const SDefCodec& d) {
        // Jumps over inputs and outputs to the third group. After that group the internal
        // variables are skipped as well, which brings w to the parameter reference, a word that
        // exists only when the definition has parameters.
        const uint32_t* w = rec + 2 + d.nbEntrees + d.nbSorties;
        for (int k = 0; k < d.nbTroisieme; ++k, ++w)
            if (!Ajouter(params, d.typesTroisieme[k], *w))
                return false;
        w += d.nbVarInternes;
        if (!d.AReferenceParam())
            return true;
        const uint32_t p = *w;
        switch (static_cast<uint16_t>(rec[0])) {
        case 7: {
            // Three fixed entries come first, and bits of the first byte choose what follows. Bit
            // 0x10 is tested before 0x08 and wins when both are set.
            uint32_t b = 0;
            if (!suite(7, p, 3, 1) || !octet(p, b))
                return false;
            if (b & 0x10) {
                uint32_t c = 0;
                // The count byte is itself listed, hence c + 1 entries: a count of 4 lists p + 3
                // to p + 7.
                return octet(p + 3, c) && suite(7, p + 3, c + 1, 1);
            }
            if (b & 0x08)
                return Ajouter(params, 5, p + 3) && Ajouter(params, 5, p + 5) && Ajouter(params, 7, p + 7);
            return true;
        }
        case 29:
        case 155: {
            // Two counted blocks in a row: n groups of 6 entries, then m groups of 5, each block
            // preceded by its count byte. With n = 2 and m = 1, the first block is p + 2 to p +
            // 13, the second count is at p + 14 and its entries are p + 15 to p + 19.
            uint32_t n = 0;
            uint32_t m = 0;
            if (!Ajouter(params, 1, p) || !Ajouter(params, 7, p + 1) || !octet(p + 1, n)
                || !suite(7, p + 2, 6 * n, 1))
                return false;
            const uint32_t q = p + 2 + 6 * n;
            return octet(q, m) && Ajouter(params, 7, q) && suite(7, q + 1, 5 * m, 1);
        }
        case 159: {
            uint32_t a = 0;
            uint32_t g = 0;
            if (!Ajouter(params, 7, p) || !Ajouter(params, 7, p + 1) || !octet(p, a) || !octet(p + 1, g)
                || !suite(8, p + 2, 6 * a, 2))
                return false;
            // The 6 * a entries lie 2 addresses apart, so they take 12 * a bytes. The g records
            // that follow vary in length: 7 fixed bytes, then c more. With a = 1 the first starts
            // at p + 14, and if its c is 3 the next starts at p + 24.
            uint32_t x = p + 2 + 12 * a;
            for (uint32_t k = 0; k < g; ++k) {
                uint32_t c = 0;
                if (!suite(7, x, 4, 1) || !Ajouter(params, 8, x + 4) || !Ajouter(params, 7, x + 6)
                    || !octet(x + 6, c) || !suite(7, x + 7, c, 1))
                    return false;
                x += 7 + c;
            }
            return true;
        }
        default: {
            // Other types have their parameters packed in definition order, each starting where
            // the previous one ends. A type of unknown width is an error, since the address of
            // everything after it could not be computed.
            uint32_t a = p;
            for (uint32_t t : d.typesParams) {
                const uint32_t l = LargeurParametre(t);
                if (l == 0 || !Ajouter(params, t, a))
                    return false;
                a += l;
            }
            return true;
        }
        }
    });
    if (r != CODEC_OK)
        return CODEC_ERREUR;
    TrierParametres(params);
    return CODEC_OK;
}

namespace {

// Reads the value of each entry, of the width `largeur` gives its type; an
// entry of no width or reaching past the area is refused.
int LireValeurs(const uint8_t* zone, size_t taille, SListeVariables& liste, const SCarteMemoire& carte,
                uint32_t (*largeur)(uint32_t)) {
    for (uint16_t k = 0; k < NombreListe(liste); ++k) {
        SVariable& v = liste.entrees[k];
        const uint32_t l = largeur(v.type);
        if (l == 0 || v.adresse + l > taille)
            return CODEC_ERREUR;
        v.valeur = LireValeur(zone + v.adresse, l, carte);
    }
    return CODEC_OK;
}

} // namespace

int LireParametres(const uint8_t* zone, size_t taille, SListeVariables& liste, const SCarteMemoire& carte) {
    // Same reader as LireMots but with the parameter widths, the ones CoderParametres writes with.
    return LireValeurs(zone, taille, liste, carte, LargeurParametre);
}

int LireBits(const uint8_t* image, size_t taille, SListeVariables& liste, const SCarteMemoire& carte) {
    for (uint16_t k = 0; k < NombreListe(liste); ++k) {
        SVariable& v = liste.entrees[k];
        const uint32_t l = LargeurVivante(v.type);
        // A type with no live width is a single bit, and its address is a bit number: 13 means
        // byte 1, bit 5. For the other types the address is a byte offset into the same image.
        if (l == 0) {
            if (v.adresse / 8u >= taille)
                return CODEC_ERREUR;
            v.valeur = (image[v.adresse / 8u] >> (v.adresse & 7)) & 1u;
        } else {
            if (v.adresse + l > taille)
                return CODEC_ERREUR;
            v.valeur = LireValeur(image + v.adresse, l, carte);
        }
    }
    return CODEC_OK;
}

int LireMots(const uint8_t* image, size_t taille, SListeVariables& liste, const SCarteMemoire& carte) {
    // Uses the live widths. Unlike LireBits, a type with no live width is an error here.
    return LireValeurs(image, taille, liste, carte, LargeurVivante);
}

namespace {

// Every entry of a list lies whole within the parameter area: address + width,
// not just the address, against the area's count.
bool ListeDansZone(const SListeVariables& liste, size_t taille, const SCarteMemoire& carte) {
    // A count above the capacity is refused here, whereas the readers clamp it: writing only part
    // of a list would pass for success.
    if (liste.nombre > LISTE_CAPACITE)
        return false;
    const size_t limite = std::min<size_t>(taille, ZoneDe(carte, ZONE_PARAMETRES).nombre);
    for (uint16_t k = 0; k < liste.nombre; ++k) {
        const SVariable& v = liste.entrees[k];
        const uint32_t l = LargeurParametre(v.type);
        if (l == 0 || v.adresse + size_t{l} > limite)
            return false;
    }
    return true;
}

} // namespace

int CoderParametres(const SListeVariables& liste, uint8_t* zone, size_t taille, const SCarteMemoire& carte) {
    // The whole list is checked before the first write, so a refused list leaves the area
    // untouched. The loop below relies on this and checks neither width nor address again.
    if (!ListeDansZone(liste, taille, carte))
        return CODEC_ERREUR;
    for (uint16_t k = 0; k < liste.nombre; ++k) {
        const SVariable& v = liste.entrees[k];
        const uint32_t l = LargeurParametre(v.type);
        // Bits above the width are discarded, so 0x1FF in a one-byte parameter writes 0xFF. When
        // entries overlap, the later one in the list wins.
        EcrireValeur(zone + v.adresse, l, v.valeur & Masque(l), carte);
    }
    return CODEC_OK;
}

int CoderModifsParametres(const SListeVariables& liste, uint8_t* sortie, size_t capacite,
                          uint32_t& debut, uint32_t& etendue, const SCarteMemoire& carte) {
    // Starting from the area's count, which is above every accepted address, lets the minimum
    // below work. An empty list returns this start with an extent of 0.
    debut = ZoneDe(carte, ZONE_PARAMETRES).nombre;
    etendue = 0;
    if (!ListeDansZone(liste, capacite, carte))
        return CODEC_ERREUR;
    if (liste.nombre == 0)
        return CODEC_OK;
    uint32_t fin = 0;
    for (uint16_t k = 0; k < liste.nombre; ++k) {
        const SVariable& v = liste.entrees[k];
        debut = std::min<uint32_t>(debut, v.adresse);
        // Last byte covered, not the one after it. The list check has refused widths of 0, so the
        // subtraction cannot wrap. A 2-byte entry at 10 and a 1-byte entry at 20 give a start of
        // 10, an end of 20 and an extent of 11.
        fin = std::max<uint32_t>(fin, v.adresse + LargeurParametre(v.type) - 1);
    }
    etendue = fin - debut + 1;
    // The result can be ignored because the same list passed the same check above. Each value
    // lands at its own address in the output, not shifted down to the start, so the capacity must
    // reach the highest entry. Bytes between entries are not written and keep what the buffer
    // held.
    CoderParametres(liste, sortie, capacite, carte);
    return CODEC_OK;
}

void RemplirValeursVariables(const SListeVariables& bits, const SListeVariables& mots, SValeursCible& valeurs) {
    // The tables are cleared first, so nothing from an earlier fill survives. The valid marks tell
    // a value of 0 that was read from an address that is not in the list.
    std::memset(valeurs.bits, 0, sizeof valeurs.bits);
    std::memset(valeurs.bitsValides, 0, sizeof valeurs.bitsValides);
    std::memset(valeurs.mots, 0, sizeof valeurs.mots);
    std::memset(valeurs.motsValides, 0, sizeof valeurs.motsValides);
    // Addresses beyond the table (a module with larger memories) stay invalid.
    for (uint16_t k = 0; k < NombreListe(bits); ++k) {
        const SVariable& v = bits.entrees[k];
        if (v.adresse < VALEURS_NB_BITS) {
            valeurs.bits[v.adresse] = v.valeur;
            valeurs.bitsValides[v.adresse] = 1;
        }
    }
    for (uint16_t k = 0; k < NombreListe(mots); ++k) {
        const SVariable& v = mots.entrees[k];
        if (v.adresse < VALEURS_NB_MOTS) {
            valeurs.mots[v.adresse] = v.valeur;
            valeurs.motsValides[v.adresse] = 1;
        }
    }
}

// Touches only the parameter tables, so it can run before or after RemplirValeursVariables on the
// same target. Addresses beyond the table are skipped, and for a repeated address the last entry
// stays.
void RemplirValeursParametres(const SListeVariables& params, SValeursCible& valeurs) {
    std::memset(valeurs.params, 0, sizeof valeurs.params);
    std::memset(valeurs.paramsValides, 0, sizeof valeurs.paramsValides);
    for (uint16_t k = 0; k < NombreListe(params); ++k) {
        const SVariable& v = params.entrees[k];
        if (v.adresse < VALEURS_NB_PARAMS) {
            valeurs.params[v.adresse] = v.valeur;
            valeurs.paramsValides[v.adresse] = 1;
        }
    }
}

void TrierParametres(SListeVariables& liste) {
    SVariable* debut = liste.entrees;
    // The sort is stable, so entries sharing an address keep the order in which they were added.
    std::stable_sort(debut, debut + NombreListe(liste),
                     [](const SVariable& a, const SVariable& b) { return a.adresse < b.adresse; });
}

} // namespace progload

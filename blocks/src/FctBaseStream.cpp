// The block stream of the project file and the clipboard.
#include "blocks/FctBase.h"

#include "FctBaseDetail.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "blocks/FctGraphe.h"
#include "blocks/FctLien.h"
#include "blocks/FctParam.h"
#include "blocks/FctParamExplorer.h"
#include "core/BaseAbonne.h"
#include "core/BaseBuffer.h"
#include "core/BaseGestObjet.h"
#include "core/BaseLoad.h"
#include "core/LangString.h"
#include "platform/Text.h"

using namespace fct_detail;

// ---------------------------------------------------------------- stream

bool CFctBase::Serialize(CBaseBuffer& ar)
{
    // Saving and loading share this method, so the load half must read the fields in the order the
    // save half writes them, and under the same medium and ladder tests. The base class part comes
    // first in both directions.
    CBaseObjet::Serialize(ar);
    const bool fichier = ar.GetMedium() == MEDIUM_FICHIER;
    if (ar.IsStoring()) {
        // The load half has no matching read: LoadData starts at the version bytes and already
        // relies on GetType(), so the type has to be taken from the stream before the block loads
        // itself.
        ar.WriteWord(GetType());
        SerializeData(ar);
        // A file always carries the number; another medium carries it for ladder blocks alone. The
        // load half repeats this test, and if the two differed, every later field would be read
        // out of step.
        if (fichier || IsLadder()) {
            ar.WriteDWord(GetNumero());
        }
        ar.WriteString(m_strCommentaire);
        ar.WriteBool(m_bAfficheCommentaire != 0);
        ar.WriteBool(m_bAfficheNumero != 0);
        ar.WriteBool(true);
        if (!fichier && m_pGraphe != nullptr) {
            const uint16_t type = GetType();
            // With last at -1 the loop below does not run, so BuildLiens is called for two types
            // alone: on inputs 2 to 9 of kTypeLdText and on inputs 0 and 1 of kTypeLdCompareCount.
            int first = 0;
            int last = -1;
            if (type == kTypeLdText) {
                first = 2;
                last = 9;
            } else if (type == kTypeLdCompareCount) {
                first = 0;
                last = 1;
            }
            for (int i = first; i <= last; ++i) {
                if (SFctConnexion* c = GetEntree(i)) {
                    m_pGraphe->BuildLiens(c);
                }
            }
        }
        return true;
    }
    LoadData(ar);
    if (fichier || IsLadder()) {
        uint32_t numero = 0;
        ar.ReadDWord(numero);
        SetNumero(static_cast<uint16_t>(numero));
    }
    // A comment damaged in the file goes alone; the block stays.
    ReadCommentaireRecord(ar, m_strCommentaire, OctetsApresCommentaire(), 3, [this] {
        return FormatLang(IDS_FCT_COMMENTAIRE_PERDU, GetNom(1), GetNomType());
    });
    bool flag = false;
    ar.ReadBool(flag);
    m_bAfficheCommentaire = flag ? 1 : 0;
    ar.ReadBool(flag);
    m_bAfficheNumero = flag ? 1 : 0;
    // The save half writes a constant true here. Its value is dropped, but the read must stay so
    // that whatever follows the block starts at the right place.
    ar.ReadBool(flag);
    return true;
}

bool CFctBase::SerializeData(CBaseBuffer& ar)
{
    // Without m_pData the versions, counts, keys and values come from the descriptor and the
    // getters, so the record keeps the same layout and LoadData needs no special case.
    const SFctData* data = m_pData.get();
    const SDefFonction* d = GetDescriptor();
    const bool fichier = ar.GetMedium() == MEDIUM_FICHIER;
    ar.WriteByte(data ? data->nVersionA : (d ? d->codeGenA : 0));
    ar.WriteByte(data ? data->nVersionB : (d ? d->codeGenB : 0));

    const int nEntrees = data ? data->nEntrees : GetNbEntrees();
    ar.WriteDWord(static_cast<uint32_t>(nEntrees));
    for (int i = 0; i < nEntrees; ++i) {
        ar.WriteDWord(GetEntreeType(i));
        if (fichier) {
            WritePinName(ar, data ? data->entrees[i].nom : std::nullopt);
        }
    }
    const int nSorties = data ? data->nSorties : GetNbSorties();
    ar.WriteDWord(static_cast<uint32_t>(nSorties));
    for (int i = 0; i < nSorties; ++i) {
        ar.WriteDWord(GetSortieType(i));
        if (fichier) {
            WritePinName(ar, data ? data->sorties[i].nom : std::nullopt);
        }
    }
    // The count written is the capped one, so it agrees with the number of key and value pairs
    // that follow.
    const int nMots = std::min<int>(data ? data->nMots : GetNbParams(), FCT_NB_PARAMS);
    ar.WriteDWord(static_cast<uint32_t>(nMots));
    for (int i = 0; i < nMots; ++i) {
        const char* key = data ? data->params[i].pCle : GetParamDescr(i);
        // A parameter without a key still writes an empty string, which keeps the pairs in step
        // with the count.
        WriteLongString(ar, key ? CopyName(key) : std::string());
        ar.WriteDWord(data ? GetParamMot(i) : GetParamAttr(i));
    }
    const int nAux = data ? data->nPinsAux : GetNbPinsAux();
    ar.WriteDWord(static_cast<uint32_t>(nAux));
    for (int i = 0; i < nAux; ++i) {
        WriteLongString(ar, CopyName(GetPinAuxDescr(i)));
        const SFctPinAuxRec* rec = data ? data->pinsAux[i].pRec.get() : nullptr;
        ar.WriteDWord(rec ? rec->nValeurEdit : GetPinAuxAttr(i));
        if (fichier) {
            WritePinName(ar, data ? data->pinsAux[i].nom : std::nullopt);
        }
    }
    return true;
}

bool CFctBase::LoadData(CBaseBuffer& ar)
{
    const uint16_t type = GetType();
    const SDefFonction* d = GetDescriptor();
    const bool fichier = ar.GetMedium() == MEDIUM_FICHIER;
    uint8_t versionA = 0;
    uint8_t versionB = 0;
    ar.ReadByte(versionA);
    ar.ReadByte(versionB);
    // A version difference is told to the user but does not stop the load. Type 0 stays silent
    // here, as it does for the pin and key checks below.
    if (d != nullptr && type != 0 && (versionA != d->codeGenA || versionB != d->codeGenB)) {
        ShowErreurFonction(FormatLang(IDS_FCT_VERSION, versionA, versionB,
                                                d->codeGenA, d->codeGenB));
    }
    // Both version bytes are already consumed at this point, so LoadDataAncien takes over just
    // after them.
    if (ar.GetVersion(3) < kFormatActuel &&
        (type == kTypeLdCompare || type == kTypeLdTimer || type == kTypeLdText)) {
        return LoadDataAncien(ar);
    }
    SFctData* data = m_pData.get();
    bool mismatch = false;

    // The inputs, then the outputs: their count and each pin's type, checked
    // against the block's; from a file, each pin's name as well.
    auto lirePins = [&](uint8_t attendus, uint32_t limite, auto typePin, auto* pins) {
        // The loop follows the stored count, not the expected one: surplus pins are read and
        // dropped so that the next section starts where it should.
        uint32_t n = 0;
        ar.ReadDWord(n);
        mismatch |= n != attendus;
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t pinType = 0;
            ar.ReadDWord(pinType);
            // The limit is tested first, so typePin is never asked about a pin beyond it.
            mismatch |= i >= limite || pinType != typePin(static_cast<int>(i));
            if (fichier) {
                std::optional<std::string> name = ReadPinName(ar);
                if (name && pins && i < limite) {
                    (*pins)[i].nom = std::move(name);
                }
            }
        }
    };
    lirePins(GetNbEntrees(), FCT_NB_ENTREES, [this](int i) { return GetEntreeType(i); }, data ? &data->entrees : nullptr);
    lirePins(GetNbSorties(), FCT_NB_SORTIES, [this](int i) { return GetSortieType(i); }, data ? &data->sorties : nullptr);
    // Differing pins give a message only; the parameters are still loaded.
    if (mismatch && type != 0) {
        SetMessageChargement(LoadLangString(IDS_FCT_PINS_INCOHERENTES));
    }

    // The keys that cannot be read back: the first few names, and how many.
    constexpr size_t kNomsMontres = 8;
    std::vector<std::string> nonRelus;
    size_t nbNonRelus = 0;
    auto nonRelu = [&](const std::string& nom) {
        if (nonRelus.size() < kNomsMontres) {
            nonRelus.push_back(nom);
        }
        ++nbNonRelus;
    };

    uint32_t count = 0;
    ar.ReadDWord(count);
    // Kept because the count is overwritten just below, while kTypeLdHorloge needs the old one
    // back before its ResetParams.
    const uint16_t previous = data ? data->nMots : 0;
    if (data) {
        data->nMots = static_cast<uint16_t>(std::min<uint32_t>(count, FCT_NB_PARAMS));
    }
    const bool parPosition = type == kTypeTimeSwitch || type == kTypeLdHorloge;
    // The stored parameters are matched by key through an index: a block may
    // hold 2048 of them.
    const std::unordered_map<std::string_view, int> parCle = parPosition ? decltype(parCle)() : IndexParams();
    bool final = false;
    for (uint32_t i = 0; i < count; ++i) {
        // These two types store a number of parameters that depends on their own contents, so the
        // ranges are set again before each read until both counts are known. The low byte of word
        // 1 gives p, and that of word 6p + 2 gives q. With p = 2, q sits in word 14 and is taken
        // at i = 15, once that word is loaded. As 6p + 2 is at least 2, this cannot happen before
        // i = 3, when word 1 has been read too.
        if (parPosition && !final && data) {
            const int p = static_cast<int>(GetParamMot(1) & 0xFF);
            int q = 0;
            if (static_cast<uint32_t>(6 * p + 2) < i) {
                q = static_cast<int>(GetParamMot(6 * p + 2) & 0xFF);
                final = true;
                // p and q are already in local variables, so the reset does not lose them for the
                // SetNbPlages call that follows.
                if (type == kTypeLdHorloge) {
                    data->nMots = previous;
                    ResetParams();
                }
            }
            SetNbPlages(p, q);
        }
        // The key is read even when parameters go by position, since it has to be passed over to
        // reach the value.
        uint32_t length = 0;
        ar.ReadDWord(length);
        const std::string key = ReadLongString(ar, length);
        uint32_t value = 0;
        ar.ReadDWord(value);
        int index = -1;
        if (parPosition) {
            index = i < FCT_NB_PARAMS ? static_cast<int>(i) : -1;
        } else if (const auto trouve = parCle.find(key); trouve != parCle.end()) {
            index = trouve->second;
        }
        if (index >= 0) {
            SetParamMot(index, value);
        } else if (type != 0) {
            nonRelu(key);
        }
    }

    // Auxiliary pins form a second list with its own count; their unmatched names join the same
    // report as the parameter keys.
    ar.ReadDWord(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        ar.ReadDWord(length);
        const std::string name = ReadLongString(ar, length);
        uint32_t value = 0;
        ar.ReadDWord(value);
        std::optional<std::string> pinName;
        if (fichier) {
            pinName = ReadPinName(ar);
        }
        const int index = FindPinAuxPrefixe(name.c_str());
        if (index >= 0) {
            if (SFctPinAuxRec* rec = GetPinAux(index)) {
                rec->nValeurEdit = value;
            }
        } else if (type != 0) {
            nonRelu(name);
        }
        if (pinName && data && i < FCT_NB_PINS_AUX) {
            data->pinsAux[i].nom = std::move(pinName);
        }
    }
    // The keys that could not be read back are told once for the block,
    // however many a damaged file holds.
    if (nbNonRelus > 0) {
        std::string noms;
        for (size_t k = 0; k < nonRelus.size(); ++k) {
            noms += (k > 0 ? ", " : "") + nonRelus[k];
        }
        // The number shown is the total, not the remainder: 10 unread keys give 8 names followed
        // by ", ... (10)".
        if (nbNonRelus > nonRelus.size()) {
            noms += platform::Format(", ... (%zu)", nbNonRelus);
        }
        ShowErreurFonction(FormatLang(IDS_FCT_PARAM_NON_RELU, noms));
    }
    return true;
}


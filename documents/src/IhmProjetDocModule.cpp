// The project's module: a new program on a chosen module, a change of module
// or extensions, the program header written from them, the blocks that an
// operating mode forbids; and the document commands that renumber links,
// change the colours and undo.
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "IhmTextes.h"
#include "blocks/FctBase.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctMetier.h"
#include "core/BaseKinds.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeFonc.h"
#include "core/DevQ2.h"
#include "core/DllGlobals.h"
#include "core/LangString.h"
#include "documents/IhmProjetDoc.h"
#include "ladder/FctLdDispatcher.h"
#include "platform/Text.h"

namespace {

enum : uint32_t {
    IDS_UNDO_RENUMEROTER_LIENS = 39024,
    IDS_MODE_INCOMPATIBLE = 37226,
    IDS_BLOCS_INCOMPATIBLES = 37225,
};

// Program header bytes of the module and of its extensions.
enum : size_t {
    kReference = 186,        // 8 characters
    kCodeModule = 194,
    kLangage = 200,
    kExtension1 = 230,       // 230 code, 231-232 versions, 233-240 link settings
    kExtension2 = 241,       // 241 code, 242-243 versions, 244-251 link settings
    kFinExtensions = 251,
    kValeurExtension2 = 248,
};
// The value the module expects in the second extension's settings.
constexpr uint8_t kMarqueExtension2 = 250;

uint8_t Quartets(const uint8_t version[2])
{
    return static_cast<uint8_t>((version[0] << 4) | (version[1] & 0x0F));
}

} // namespace

void IhmHookManquant(const char* nom)
{
    std::fprintf(stderr, "Quarn2: the project document's hook \"%s\" is not installed\n", nom);
}

bool CIhmProjetDoc::InitNewDocument(const CDevQ2& module, const std::vector<const CDevExtension*>& extensions)
{
    if (!SetUp()) {
        return false;
    }
    return SetModuleExtension(module, extensions);
}

bool CIhmProjetDoc::SetModuleExtension(const CDevQ2& module, const std::vector<const CDevExtension*>& extensions)
{
    // An extension that stays on the project keeps the link settings the
    // user gave it.
    std::map<std::string, SDevLiaison> liaisons;
    FinirSaisieAvantChangement(true);
    // The rung cells of the elements the new module does not have are
    // cleared while the rung grid still knows them.
    if (m_nLangage == FCT_LANGAGE_LADDER) {
        LacherBlocs(ElementsLdPerdus(module, false));
    }
    for (POSITION pos = m_pModule->GetHeadPosition(); pos != nullptr;) {
        if (auto* ancienne = dynamic_cast<CDevExtension*>(CBaseGestObjet::GetNext(pos))) {
            liaisons[ancienne->GetNom()] = ancienne->GetLiaison();
        }
    }
    const bool ok = m_pModule->CopyModule(module) != 0;
    // The catalogue module brings no extension of its own: the chosen ones
    // replace those of the project.
    m_pModule->DeleteAll();
    for (const CDevExtension* source : extensions) {
        if (source == nullptr) {
            continue;
        }
        auto copie = std::make_unique<CDevExtension>();
        copie->CopyExtension(*source);
        copie->SetType(CDevExtension::NumExtensionToType(copie->GetTypeCatalogue()));
        if (const auto it = liaisons.find(copie->GetNom()); it != liaisons.end()) {
            copie->GetLiaison() = it->second;
        } else {
            copie->SetLiaisonDefaut();
        }
        m_pModule->AddObjet(copie.release());
    }
    // The elements on an extension the configuration no longer holds leave
    // their rung cells, while the rung grid still knows them.
    if (m_nLangage == FCT_LANGAGE_LADDER) {
        CBaseGestObjet absents(false);
        CollecterObjetsModule(m_pGraphe->GetBlocs(), absents);
        std::vector<CFctBase*> blocs;
        for (POSITION pos = absents.GetHeadPosition(); pos != nullptr;) {
            if (auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos))) {
                blocs.push_back(bloc);
            }
        }
        absents.RemoveAll();
        LacherBlocs(blocs);
    }
    AppliquerLimitesModule();
    // The new module's slots are all free: the business functions the
    // program keeps take theirs again.
    m_pModule->m_nSlotsMetier = m_pModule->GetDesc().nbSlotsMetier;
    ReserveSlotsGraphe(m_pGraphe.get());
    BindExtensionsMetier();
    UpdateEnteteModule();
    ConstruireElementsLd();
    if (IhmDocServices().moduleChanged) {
        IhmDocServices().moduleChanged(*this);
    }
    if (IhmDocServices().refreshTitles) {
        IhmDocServices().refreshTitles(*this);
    }
    Notifier(kChgModule | kChgProgramme);
    return ok;
}

std::vector<CFctBase*> CIhmProjetDoc::ElementsLdPerdus(const CDevQ2& module, bool placesSeulement) const
{
    std::vector<CFctBase*> perdus;
    const CDevModeFonc* mode = module.FindModeFonc(static_cast<uint16_t>(FCT_LANGAGE_LADDER));
    const std::optional<std::set<uint16_t>> numeros = mode ? NumerosElementsLd(*mode) : std::nullopt;
    if (m_nLangage != FCT_LANGAGE_LADDER || !m_pGraphe || !numeros) {
        return perdus;
    }
    std::set<CFctBase*> places;
    if (placesSeulement) {
        struct SCollecte : IFctVisiteur {
            void Visit(CFctBase* bloc) override { blocs->insert(bloc); }
            std::set<CFctBase*>* blocs = nullptr;
        } collecte;
        collecte.blocs = &places;
        m_pGraphe->ForEachElementLd(&collecte, 0);
    }
    for (POSITION pos = m_pGraphe->GetBlocs().GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc == nullptr || !bloc->IsLadder() || bloc->GetType() == LD_TYPE_DISPATCHER
            || numeros->count(bloc->GetNumero()) != 0 || (placesSeulement && places.count(bloc) == 0)) {
            continue;
        }
        perdus.push_back(bloc);
    }
    return perdus;
}

std::vector<CFctBase*> CIhmProjetDoc::CollecterPerdus(const CDevQ2& module, int mode) const
{
    std::vector<CFctBase*> perdus = ElementsLdPerdus(module, true);
    for (CFctBase* bloc : CollecterBlocsInterdits(module, mode)) {
        if (std::find(perdus.begin(), perdus.end(), bloc) == perdus.end()) {
            perdus.push_back(bloc);
        }
    }
    return perdus;
}

bool CIhmProjetDoc::ConfirmerPerdus(const std::vector<CFctBase*>& perdus)
{
    if (perdus.empty()) {
        return true;
    }
    std::vector<std::string> textes{LoadLangString(IDS_MODE_INCOMPATIBLE), LoadLangString(IDS_BLOCS_INCOMPATIBLES)};
    for (CFctBase* bloc : perdus) {
        textes.push_back(platform::FormatText("%s (%s)", bloc->GetNom(), bloc->GetNomType()));
    }
    const auto& liste = IhmDocServices().confirmList;
    if (!liste) {
        IhmHookManquant("confirmList");
        return false;
    }
    return liste(*this, textes);
}

void CIhmProjetDoc::LacherBlocs(const std::vector<CFctBase*>& blocs)
{
    if (blocs.empty()) {
        return;
    }
    FinirSaisieAvantChangement(true);
    const auto& lacher = IhmDocServices().releaseBlocks;
    if (!lacher) {
        IhmHookManquant("releaseBlocks");
        return;
    }
    lacher(*this, blocs);
}

void CIhmProjetDoc::SupprimerBlocs(const std::vector<CFctBase*>& blocs)
{
    // Nothing keeps showing them: their cells and boxes go first (the FBD
    // sheet deletes a block with its box); those left are deleted here.
    if (!blocs.empty()) {
        FinirSaisieAvantChangement(true);
    }
    std::vector<std::pair<CFctBase*, uint32_t>> restes;
    for (CFctBase* bloc : blocs) {
        restes.emplace_back(bloc, bloc->GetId());
    }
    LacherBlocs(blocs);
    for (const auto& [bloc, id] : restes) {
        if (!IsObjetAlive(bloc, id)) {
            continue;
        }
        m_pGraphe->RemoveObjet(bloc);
        bloc->DeleteAvecGraphiques();
    }
    if (!blocs.empty()) {
        Notifier(kChgProgramme);
    }
}

void CIhmProjetDoc::BindExtensionsMetier(bool messages)
{
    const auto& langue = IhmDocServices().workshopLanguage;
    const auto decalage = static_cast<uint16_t>(langue ? langue() : 0);
    // The blocks of extensions the module no longer has go first.
    std::set<std::pair<uint16_t, uint8_t>> offerts;
    uint8_t place = 0;
    for (POSITION pos = m_pModule->GetHeadPosition(); pos != nullptr;) {
        if (const auto* extension = dynamic_cast<CDevExtension*>(CBaseGestObjet::GetNext(pos))) {
            const uint16_t mot = extension->GetMotCaracteristique();
            if (mot != 0) {
                offerts.insert({static_cast<uint16_t>(mot + decalage), place});
            }
            ++place;
        }
    }
    m_pGraphe->PurgeMetierExt(
        [&offerts](uint16_t type, uint8_t index) { return offerts.count({type, index}) != 0; });
    uint8_t position = 0;
    for (POSITION pos = m_pModule->GetHeadPosition(); pos != nullptr;) {
        auto* extension = dynamic_cast<CDevExtension*>(CBaseGestObjet::GetNext(pos));
        if (extension == nullptr) {
            continue;
        }
        // The block's slot is the extension's place in the module.
        const uint8_t index = position++;
        extension->SetFctMetierExt(nullptr);
        const uint16_t mot = extension->GetMotCaracteristique();
        if (mot == 0) {
            continue;
        }
        const auto code = static_cast<uint16_t>(mot + decalage);
        auto* bloc = dynamic_cast<CFctMetierExt*>(m_pGraphe->FindMetierExt(code, index));
        if (bloc == nullptr) {
            CDllMetier* dll = g_GestMetier.FindMetier(code);
            if (dll == nullptr) {
                if (messages) {
                    MessageBoxLangFormat(IDS_FCT_METIER_MANQUANTE, code, platform::MB_OK | platform::MB_ICONERROR);
                }
                continue;
            }
            auto definition = std::make_shared<CFctMetierDef>(dll);
            definition->LoadDescriptor();
            auto nouveau = std::make_unique<CFctMetierExt>(std::move(definition));
            nouveau->AllocData();
            nouveau->SetIndexSlot(index);
            bloc = nouveau.get();
            if (m_pGraphe->AddBloc(nouveau.release(), 0) == 0) {
                delete bloc;
                continue;
            }
        }
        extension->SetFctMetierExt(bloc);
    }
}

void CIhmProjetDoc::UpdateEnteteModule()
{
    SFctEntete* entete = m_pGraphe->GetEntete();
    if (entete == nullptr || !m_pModule) {
        return;
    }
    uint8_t* o = entete->octets.data();
    const SDescModule& desc = m_pModule->GetDesc();
    o[kCodeModule] = static_cast<uint8_t>(desc.code & 0xFF);
    // The module checks the reference against its own 8 characters: a
    // reference of another length is not written.
    const std::string reference = m_pModule->GetNom();
    if (reference.size() == 8) {
        std::memcpy(o + kReference, reference.data(), 8);
    }
    // The module's software version and the version of its operating mode,
    // which the module compares with its own before it takes a program.
    o[195] = desc.versionLogiciel[0];
    o[196] = desc.versionLogiciel[1];
    o[197] = desc.versionLogiciel[2];
    o[198] = desc.caracteristiques;
    o[201] = desc.versionModeCDE[0];
    o[202] = desc.versionModeCDE[1];
    o[203] = desc.versionModeCDE[2];
    std::memset(o + kExtension1, 0, kFinExtensions - kExtension1 + 1);
    if (const CDevExtension* x = m_pModule->GetExtension(2)) {
        const SDescExtension& d = x->GetDesc();
        o[kExtension1] = d.code;
        o[kExtension1 + 1] = Quartets(d.versionMaterielle);
        o[kExtension1 + 2] = Quartets(d.versionLogicielle);
        static_assert(sizeof(SDevLiaison) == 8);
        std::memcpy(o + kExtension1 + 3, &x->GetLiaison(), sizeof(SDevLiaison));
    }
    if (const CDevExtension* x = m_pModule->GetExtension(3)) {
        const SDescExtension& d = x->GetDesc();
        o[kExtension2] = d.code;
        o[kExtension2 + 1] = Quartets(d.versionMaterielle);
        o[kExtension2 + 2] = Quartets(d.versionLogicielle);
        o[kValeurExtension2] = kMarqueExtension2;
    }
    o[kLangage] = static_cast<uint8_t>(m_nLangage);
}

std::vector<CFctBase*> CIhmProjetDoc::CollecterBlocsInterdits(int mode) const
{
    if (!m_pModule) {
        return {};
    }
    return CollecterBlocsInterdits(*m_pModule, mode);
}

std::vector<CFctBase*> CIhmProjetDoc::CollecterBlocsInterdits(const CDevQ2& module, int mode) const
{
    std::vector<CFctBase*> interdits;
    const CDevModeFonc* modeFonc = module.FindModeFonc(static_cast<uint16_t>(mode));
    if (modeFonc == nullptr) {
        return interdits;
    }
    const bool ladder = mode == FCT_LANGAGE_LADDER;
    std::map<uint16_t, uint32_t> comptes;
    // The business functions take the module's slots in program order, as
    // they do once it is in place; those it has no room for go.
    int slotsLibres = module.GetDesc().nbSlotsMetier;
    std::map<uint16_t, bool> metiersAdmis;
    for (POSITION pos = m_pGraphe->GetBlocs().GetHeadPosition(); pos != nullptr;) {
        auto* bloc = dynamic_cast<CFctBase*>(CBaseGestObjet::GetNext(pos));
        if (bloc == nullptr) {
            continue;
        }
        const uint16_t type = bloc->GetType();
        // A ladder element has no place in an FBD program and an FBD block
        // none in a ladder one; business functions go everywhere.
        const bool autreLangage = type < 200 && CFctGraphe::IsTypeLadder(type) != ladder;
        const CDevRemarqBloc* regle = modeFonc->FindRemarqBloc(type);
        // An FBD program's blocks past a limited type's count (a ladder
        // program's element families are made to the module's counts).
        const bool enTrop = !ladder && regle != nullptr && regle->m_nRegle == REGLE_LIMITE
                            && ++comptes[type] > regle->m_nLimite;
        bool sansSlot = false;
        if (bloc->GetModeType() == FCT_MODE_TYPE_METIER) {
            auto [admis, nouveau] = metiersAdmis.try_emplace(type, true);
            if (nouveau) {
                const int n = GetNbSlots(bloc, module.GetDesc().categPerf);
                admis->second = n <= slotsLibres;
                slotsLibres -= admis->second ? n : 0;
            }
            sansSlot = !admis->second;
        }
        if (autreLangage || (regle != nullptr && regle->m_nRegle == REGLE_INTERDITE) || enTrop || sansSlot) {
            interdits.push_back(bloc);
        }
    }
    return interdits;
}

bool CIhmProjetDoc::IsObjetSurExtension(CBaseObjet* objet, const CDevQ2& module)
{
    auto* bloc = dynamic_cast<CFctBase*>(objet);
    const CDevModeFonc* mode = module.GetModeFoncCourant();
    if (bloc == nullptr || mode == nullptr || !bloc->IsLadder()) {
        return false;
    }
    const uint16_t type = bloc->GetType();
    const uint32_t index = bloc->GetNumero() & 0xFF;
    for (const auto& item : mode->GetRemarques()) {
        const auto* famille = dynamic_cast<const CDevRemarqBloc*>(item.get());
        uint32_t genre = 0;
        uint32_t premier = 0;
        if (famille == nullptr || famille->m_nTypeId != type || !famille->GetPropVal(PROP_EXTENSION, &genre)
            || genre == 0) {
            continue;
        }
        famille->GetPropVal(PROP_DEBUT_NUMERO, &premier);
        if (index < premier || index >= premier + famille->m_nLimite) {
            continue;
        }
        // The family is an extension's: the configuration must hold one of
        // that kind, whose inputs (outputs) name a contact (coil).
        const CDevExtension* extension = nullptr;
        for (POSITION pos = module.GetHeadPosition(); pos != nullptr && extension == nullptr;) {
            const auto* x = dynamic_cast<const CDevExtension*>(CBaseGestObjet::GetNext(pos));
            if (x != nullptr && x->GetTypeCatalogue() == genre) {
                extension = x;
            }
        }
        if (extension == nullptr) {
            return true;
        }
        if (type != 161 && type != 166) {
            return false;
        }
        const SDescExtension& desc = extension->GetDesc();
        const bool entrees = type == 161;
        const int nombre = std::min<int>(entrees ? desc.nbGroupesEntrees : desc.nbGroupesSorties, DESC_NB_GROUPES_ES);
        const std::string nom = bloc->GetNom(1);
        for (int i = 0; i < nombre; ++i) {
            const SDescGroupeES& groupe = entrees ? desc.entrees[i] : desc.sorties[i];
            if (DevFixedText(groupe.nom, sizeof groupe.nom) == nom) {
                return false;
            }
        }
        return true;
    }
    return false;
}

void CIhmProjetDoc::CollecterObjetsModule(const CBaseGestObjet& objets, CBaseGestObjet& out) const
{
    if (!m_pModule || m_pModule->GetModeFoncCourant() == nullptr) {
        return;
    }
    for (POSITION pos = objets.GetHeadPosition(); pos != nullptr;) {
        CBaseObjet* objet = CBaseGestObjet::GetNext(pos);
        if (IsObjetSurExtension(objet, *m_pModule)) {
            out.AddObjet(objet);
        }
    }
}

void CIhmProjetDoc::FilterObjetsModule(CBaseGestObjet& objets) const
{
    CBaseGestObjet absents(false);
    CollecterObjetsModule(objets, absents);
    objets.RemoveObjets(&absents);
    absents.RemoveAll();
}

void CIhmProjetDoc::AppliquerLimitesModule()
{
    std::vector<SFctLimite> limites;
    // A module just read from a file has its modes from the catalogue only
    // later: the catalogue's module of the same name gives them.
    const CDevQ2* module = m_pModule.get();
    if (module != nullptr && module->GetModesFonc().empty()) {
        module = dynamic_cast<const CDevQ2*>(DevCatalogue().FindObjetByNom(module->GetNom(), OBJ_DEV_Q2));
    }
    const CDevModeFonc* mode = module ? module->FindModeFonc(static_cast<uint16_t>(m_nLangage)) : nullptr;
    if (mode != nullptr) {
        for (const auto& item : mode->GetRemarques()) {
            const auto* regle = dynamic_cast<const CDevRemarqBloc*>(item.get());
            if (regle == nullptr) {
                continue;
            }
            SFctLimite limite;
            limite.nType = regle->m_nTypeId;
            limite.nMaximum = regle->m_nLimite;
            limite.nMode = regle->m_nRegle;
            limite.proprietes.assign(regle->m_PropVals.begin(), regle->m_PropVals.end());
            limites.push_back(std::move(limite));
        }
    }
    m_pGraphe->UpdateInfos(limites, nullptr);
}

bool CIhmProjetDoc::ApplyModeFonc(int mode)
{
    const std::vector<CFctBase*> interdits = CollecterBlocsInterdits(mode);
    if (!ConfirmerPerdus(interdits)) {
        return false;
    }
    SupprimerBlocs(interdits);
    return true;
}

void CIhmProjetDoc::OnRenumeroterLiens()
{
    SaveUndo(IDS_UNDO_RENUMEROTER_LIENS, false);
    const auto& liens = IhmDocServices().linkLabels;
    m_pGraphe->RenumeroteLiens(liens ? liens(*this) : std::vector<IFctLienLibelle*>{});
    OnDocModifie(0);
}

void CIhmProjetDoc::OnModifierCouleurs()
{
    const auto& dialogue = IhmDocServices().runColourDialog;
    if (!dialogue) {
        IhmHookManquant("runColourDialog");
        return;
    }
    if (dialogue(*this)) {
        OnDocModifie(0);
    }
}

void CIhmProjetDoc::OnEditUndo()
{
    if (GetNbUndo() == 0 || !IsUndoActif()) {
        return;
    }
    RestoreUndo();
    // The program read back differs from the saved file as much as the
    // undone edit did.
    SetModifiedFlag(true);
}

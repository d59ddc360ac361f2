// The project document's program image: the graph compiled in the compile
// thread, the image written to a target, and an image read back turned into
// the document's program.
#include "documents/IhmProjetDoc.h"
#include "documents/IhmTransfertServices.h"

#include <cstddef>
#include <cstring>

#include "abi/ProgLoad.h"
#include "blocks/FctGraphe.h"
#include "blocks/FctModeleCompil.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "core/DllEnsemble.h"
#include "ladder/FctLdDispatcher.h"
#include "platform/Sync.h"
#include "platform/Travail.h"

namespace {

constexpr int32_t kCompilFbd = 2;
constexpr int32_t kCompilLadder = 3;
// The compiler and the loader answer in well under a second; the bound only
// keeps a hung library from hanging the document for ever.
constexpr uint32_t kAttenteMaxMs = 120000;
// Compilations of a program changed during their wait before the caller is
// told that none could be made.
constexpr int kEssaisChangement = 3;

uint16_t CodeExtension(const CDevQ2* module, uint32_t typeDevice)
{
    const CDevExtension* extension = module != nullptr ? module->GetExtension(typeDevice) : nullptr;
    return extension != nullptr ? extension->GetCode() : 0;
}

} // namespace

void CIhmProjetDoc::SetBibliotheques(CDllEnsemble* bibliotheques)
{
    m_pBibliotheques = bibliotheques;
}

CDllEnsemble& CIhmProjetDoc::GetBibliotheques() const
{
    return m_pBibliotheques != nullptr ? *m_pBibliotheques : DllEnsemble();
}

const SRapportRessources& CIhmProjetDoc::GetRapport() const
{
    static_assert(sizeof(SRapportRessources) == IHM_TAILLE_COMPIL);
    return *reinterpret_cast<const SRapportRessources*>(m_Compil.data());
}

uint32_t CIhmProjetDoc::CompilerGraphe(const std::function<void(const std::shared_ptr<platform::Travail>&)>& attente)
{
    if (!m_pGraphe || m_Image.size() != IHM_TAILLE_IMAGE || m_Compil.size() != IHM_TAILLE_COMPIL) {
        return IHM_COMPIL_NON_LANCEE;
    }
    // The wait below may run the window's loop, and a call it runs may ask
    // for a compilation: the thread under way still reads the model.
    if (m_bCompilation) {
        return IHM_COMPIL_NON_LANCEE;
    }
    struct SEnCours {
        bool& drapeau;
        explicit SEnCours(bool& d) : drapeau(d) { drapeau = true; }
        ~SEnCours() { drapeau = false; }
        SEnCours(const SEnCours&) = delete;
        SEnCours& operator=(const SEnCours&) = delete;
    } enCours(m_bCompilation);
    const bool ladder = m_nLangage == FCT_LANGAGE_LADDER;
    for (int essai = 1;; ++essai) {
        if (!m_pGraphe) {
            return IHM_COMPIL_NON_LANCEE;
        }
        const uint64_t version = m_nVersionProgramme;
        if (ladder) {
            // The rung evaluation follows only the compile bits of the cells.
            if (auto* grille = dynamic_cast<CFctLdDispatcher*>(m_pGraphe->FindLdDispatcher())) {
                grille->NormaliseLiens();
            }
        }
        // One model serves every compilation of the document: its records
        // are large, and kept from one compilation to the next.
        if (!m_pModeleCompil) {
            m_pModeleCompil = std::make_shared<CFctModeleCompil>();
        }
        CFctModeleCompil& modele = *m_pModeleCompil;
        modele.Build(*m_pGraphe);
        CDevQ2* module = m_pModule.get();
        // The thread holds the model with the document, and compiles into an
        // image and a report of its own.
        const PCompilation compilation = GetBibliotheques().compilateur.BeginCompile(
            ladder ? kCompilLadder : kCompilFbd, std::shared_ptr<SModeleProgramme>(m_pModeleCompil, &modele.Modele()),
            module != nullptr ? module->GetCode() : 0, CodeExtension(module, 2), CodeExtension(module, 3));
        if (!compilation) {
            return IHM_COMPIL_NON_LANCEE;
        }
        if (attente) {
            attente(compilation);
        }
        if (!compilation->Attendre(kAttenteMaxMs)) {
            // A hung compiler keeps the model; the next compilation builds
            // another.
            m_pModeleCompil.reset();
            return IHM_COMPIL_NON_LANCEE;
        }
        // The wait may run the window's loop, and a call it runs may change
        // the program: the thread's image and addresses are those of a
        // program that is gone, and the model points at the data records of
        // blocks that may be deleted. The model is built again from the
        // program as it now is, which compiles again; given up on, it goes,
        // so that nothing reads those records.
        if (m_nVersionProgramme != version) {
            if (essai < kEssaisChangement) {
                continue;
            }
            m_pModeleCompil.reset();
            m_bImagePerimee = true;
            return IHM_COMPIL_NON_LANCEE;
        }
        const uint32_t code = compilation->GetResultat();
        std::memcpy(m_Image.data(), compilation->image.get(), IHM_TAILLE_IMAGE);
        if (!IsErreurCompilateur(code)) {
            modele.RendreAdresses(*m_pGraphe);
            std::memcpy(m_Compil.data(), &compilation->rapport, sizeof compilation->rapport);
            m_bImagePerimee = false;
        }
        return code;
    }
}

bool CIhmProjetDoc::EcrireProgramme(int32_t cible, uint32_t* code)
{
    const auto* image = reinterpret_cast<const SImageProgramme*>(m_Image.data());
    const PTransfert ecriture = GetBibliotheques().chargeur.BeginWriteProgramme(cible, *image, m_pModule.get());
    // A write that lasts (a simulator makes its code from the image) shows
    // the busy animation until it ends: it cannot stop half-way.
    const bool fini = ecriture && AttendreTravail(ecriture, 0);
    // A write given up on does not go on.
    if (ecriture && !fini)
        ecriture->DemanderArret();
    if (code != nullptr) {
        *code = fini ? ecriture->GetResultat() : IHM_COMPIL_NON_LANCEE;
    }
    return fini && ecriture->GetResultat() == PROGLOAD_OK;
}

void CIhmProjetDoc::SLibereModele::operator()(SModeleProgramme* modele) const
{
    if (modele != nullptr) {
        DecompFreeModele(*modele);
        delete modele;
    }
}

CIhmProjetDoc::PModeleDecompile CIhmProjetDoc::DecompilerModele(CDllEnsemble& bibliotheques,
                                                                const SImageProgramme& image)
{
    PModeleDecompile modele(new SModeleProgramme{});
    uint32_t code = 0;
    if (!bibliotheques.decompilateur.Decompile(modele.get(), &image, &code)) {
        return nullptr;
    }
    return modele;
}

std::unique_ptr<CFctGraphe> CIhmProjetDoc::GrapheDuModele(const SModeleProgramme& modele)
{
    auto graphe = std::make_unique<CFctGraphe>();
    graphe->Init(this);
    const int refuses = graphe->CreateBlocsTable(modele);
    graphe->RestoreEntete(modele.entete);
    if (refuses != 0) {
        return nullptr;
    }
    return graphe;
}

std::unique_ptr<CFctGraphe> CIhmProjetDoc::DecompilerGraphe(const SImageProgramme& image)
{
    const PModeleDecompile modele = DecompilerModele(GetBibliotheques(), image);
    std::unique_ptr<CFctGraphe> graphe = modele ? GrapheDuModele(*modele) : nullptr;
    // The decompiler gives the header's texts back cut to their field less
    // one character, each with its NUL; the module reference fills all its 8
    // bytes without one, so it is carried as the image holds it, and a
    // program written again names its module in full.
    if (graphe && graphe->GetEntete() != nullptr) {
        static_assert(offsetof(SEnteteProgramme, texte186) == 186 && sizeof image.entete.texte186 == 8);
        std::memcpy(graphe->GetEntete()->octets.data() + offsetof(SEnteteProgramme, texte186),
                    image.entete.texte186, sizeof image.entete.texte186);
    }
    return graphe;
}

bool CIhmProjetDoc::DecompilerImage(const SImageProgramme& image, std::vector<SFctPlacement>* placement, int largeur,
                                    int hauteur, int pasGrille)
{
    std::unique_ptr<CFctGraphe> graphe = DecompilerGraphe(image);
    if (!graphe) {
        return false;
    }
    FinirSaisieAvantChangement(false);
    m_pGraphe = std::move(graphe);
    m_pModeleCompil.reset();
    ++m_nVersionProgramme;
    // The extensions keep the link settings the program was written with,
    // and their business-function blocks are the new graph's.
    if (m_pModule) {
        if (CDevExtension* extension = m_pModule->GetExtension(2)) {
            static_assert(sizeof(SDevLiaison) == 8, "the header holds 8 bytes of link settings");
            std::memcpy(&extension->GetLiaison(), m_pGraphe->GetEntete()->octets.data() + 233, sizeof(SDevLiaison));
        }
        BindExtensionsMetier(false);
    }
    std::memcpy(m_Image.data(), &image, IHM_TAILLE_IMAGE);
    m_bImagePerimee = true;
    SetModifiedFlag(true);
    // The layout follows the generation ranks of a compilation of the new
    // graph, waited for as every compilation is; a program the compiler
    // refuses keeps its blocks unplaced.
    if (placement != nullptr) {
        placement->clear();
        const uint32_t code =
            CompilerGraphe([](const std::shared_ptr<platform::Travail>& travail) { AttendreTravail(travail, 0); });
        if (!IsErreurCompilateur(code) && m_pModeleCompil) {
            *placement = m_pGraphe->ArrangeBlocs(*m_pModeleCompil, largeur, hauteur, pasGrille);
        }
    }
    Notifier(kChgRemplace | kChgProgramme);
    return true;
}

#pragma once
// Wrapper of the compiler library, and the compile thread: a compilation of a
// program model into a module program image runs on a worker thread that
// stores the compiler's result and signals the caller's event.
#include <cstdint>
#include <string>

#include "abi/ProgBuild.h"
#include "core/DllBase.h"
#include "platform/Sync.h"

class CDllEnsemble;

enum : uint32_t {
    DC42_MSG_ENTREE = 37021,    // missing entry
    DC42_MSG_FORMAT = 37022,    // "%s\n(erreur n° DC42_%d)"
    DC42_MSG_CONTINUER = 38021, // "Voulez-vous continuer ?": a Yes/No question
};

// The compile argument block: one compilation at a time. Addresses and the
// event are native pointers; codes are 16-bit (0 = no extension).
struct SArgsCompilation {
    int32_t commande = 0;
    SDllVersion* version = nullptr;
    SModeleProgramme* modele = nullptr;
    uint16_t codeModule = 0;
    uint16_t codeExtension1 = 0;
    uint16_t codeExtension2 = 0;
    SImageProgramme* image = nullptr;
    SRapportRessources* rapport = nullptr;
    void* hLogicDefs = nullptr;
    platform::Event* evenement = nullptr;
    uint32_t* resultat = nullptr;
};

class CDllDC42 : public CDllBase {
public:
    explicit CDllDC42(CDllEnsemble* ensemble = nullptr) : m_pEnsemble(ensemble) {}

    bool Load(const std::string& path) override;
    void Unload() override;
    bool ReadVersion(SDllVersion* version) override;
    // The code's text (and the detail's) through 37022; error icon and OK,
    // or Yes/No without icon for the detail 38021. Returns the button.
    virtual int ShowError(uint32_t code, uint32_t detailId);

    // Starts a compilation (command 2 FBD or 3 ladder) on a worker thread and
    // returns true; the thread clears the image, compiles, stores the code in
    // *resultat and sets evenement. False when the entry is missing or the
    // thread could not start: then nothing is signalled and the caller must
    // not wait.
    bool BeginCompile(int32_t commande, SModeleProgramme* modele, uint16_t codeModule, uint16_t codeExtension1,
                      uint16_t codeExtension2, SImageProgramme* image, SRapportRessources* rapport,
                      uint32_t* resultat, platform::Event* evenement);

    // The thread procedure over a copy of the argument block.
    static void CompileThread(const SArgsCompilation* args, ProgBuildFn entree);

    // The text of a compiler code (38051 for codes outside the table, 0 too).
    static void GetErrorText(uint32_t code, std::string& texte);

private:
    CDllEnsemble* m_pEnsemble;
    ProgBuildFn m_pEntree = nullptr;
};

// False for a finished compilation (0, the warnings 70-74, the resource
// conflict 90 that the document handles itself); true for every other code.
bool IsErreurCompilateur(uint32_t code);

// The ladder element-number characters the compiler receives: a count (28)
// then one entry per character, 1-9 and A-V without I, M and O.
const uint32_t* TableCaracteresLadder();

#pragma once
// Wrapper of the compiler library, and the compile thread: a compilation of a
// program model into a module program image runs on a worker thread that
// stores the compiler's result in the compilation record it shares with the
// caller, then sets the record's end.
#include <cstdint>
#include <memory>
#include <string>

#include "abi/ProgBuild.h"
#include "core/DllBase.h"
#include "platform/Travail.h"

class CDllEnsemble;

enum : uint32_t {
    DC42_MSG_ENTREE = 37021,    // missing entry
    DC42_MSG_FORMAT = 37022,    // "%s\n(erreur n° DC42_%d)"
    DC42_MSG_CONTINUER = 38021, // "Voulez-vous continuer ?": a Yes/No question
};

// A compilation on a worker thread. The worker reads and writes the model,
// which it holds with its owner, and writes the image and the report held
// here: a caller that stops waiting leaves nothing of its own in its hands.
class CCompilation : public platform::Travail {
public:
    int32_t commande = 0;
    std::shared_ptr<SModeleProgramme> modele;
    uint16_t codeModule = 0;
    uint16_t codeExtension1 = 0;
    uint16_t codeExtension2 = 0;
    void* hLogicDefs = nullptr;
    std::unique_ptr<SImageProgramme> image;
    SRapportRessources rapport{};
};
using PCompilation = std::shared_ptr<CCompilation>;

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
    // returns its record; the thread compiles into the record's image (cleared
    // first) and report, stores the code as its result and sets its end. Null
    // when the entry is missing or the thread could not start.
    PCompilation BeginCompile(int32_t commande, std::shared_ptr<SModeleProgramme> modele, uint16_t codeModule,
                              uint16_t codeExtension1, uint16_t codeExtension2);

    // The thread procedure.
    static uint32_t CompileThread(CCompilation& compilation, ProgBuildFn entree);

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

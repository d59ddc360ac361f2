// Version comparisons and their messages.
#include "core/VersionChecks.h"

#include <cstring>

#include "core/BaseKinds.h"
#include "core/DevCatalogue.h"
#include "core/DevExtension.h"
#include "core/DevModeleLogique.h"
#include "core/DevQ2.h"
#include "core/DllDC46.h"
#include "core/DllEnsemble.h"
#include "core/DllMetier.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {

enum : uint32_t {
    MSG_FORMAT_RECENT = 37188,
    MSG_LOGICIEL_RECENT = 37182,
    MSG_LOGICIEL_ANCIEN = 37187,
    MSG_MODULE_INCOMPATIBLE = 37212,
    MSG_EXTENSION_INCOMPATIBLE = 37213,
    MSG_CATALOGUE_MODULE = 37123,
    MSG_CATALOGUE_EXTENSION = 37124,
    MSG_EXTENSION_ABSENTE = 37239,
    MSG_FIRMWARE_ANCIEN = 37192,
    MSG_FIRMWARE_RECENT = 37193,
    MSG_FONCTIONS_TITRE = 37195,
    MSG_FONCTIONS_TEXTE = 37194,
    MSG_BOOT = 37541,
};

// Held in a function so that it is constructed on first use, even when a static initialiser
// elsewhere calls the setter first. The reference returned is the single shared instance, and no
// lock protects it.
DialogueListe& Dialogue()
{
    static DialogueListe dialogue;
    return dialogue;
}

// The label given to the device wins over the designation of its description; a device that is
// neither module nor extension and has no label gives an empty name.
std::string NomDevice(const CDevBase& device)
{
    if (!device.GetLibelle().empty()) {
        return device.GetLibelle();
    }
    const char* designation = nullptr;
    if (auto* module = dynamic_cast<const CDevQ2*>(&device)) {
        designation = module->GetDesc().designation;
    } else if (auto* extension = dynamic_cast<const CDevExtension*>(&device)) {
        designation = extension->GetDesc().designation;
    }
    // The length is bounded, so a designation with no terminator in its first 256 characters is
    // cut there instead of being read further.
    return designation ? std::string(designation, strnlen(designation, 256)) : std::string();
}

std::string TypeText(const CDevBase& device)
{
    auto* extension = dynamic_cast<const CDevExtension*>(&device);
    return extension ? extension->GetTypeText() : std::string();
}

} // namespace

// Replaces the previous dialogue. Passing an empty function brings back the plain message box.
void SetDialogueListe(DialogueListe dialogue)
{
    Dialogue() = std::move(dialogue);
}

bool HasDialogueListe()
{
    return static_cast<bool>(Dialogue());
}

// The installed dialogue gets the three parts as they are. Without one they are joined for a
// message box: "T", "X" and lines "A", "B" give "T\nX\n\nA\nB", the blank line coming from the
// newline put before each list line.
void ShowListeDialogue(const std::string& titre, const std::string& texte, const std::vector<std::string>& lignes)
{
    if (Dialogue()) {
        Dialogue()(titre, texte, lignes);
        return;
    }
    std::string message;
    for (const std::string& partie : {titre, texte}) {
        if (!partie.empty()) {
            message += partie + "\n";
        }
    }
    for (const std::string& ligne : lignes) {
        message += "\n" + ligne;
    }
    MessageBoxStr(message, platform::MB_ICONWARNING);
}

// As in the other checks here, 1 means accepted and 0 refused. An older or equal format passes
// without a message.
int CheckProgramVersion(uint8_t format)
{
    if (format > VERSION_FORMAT_MAX) {
        MessageBoxLang(MSG_FORMAT_RECENT, platform::MB_OK);
        return 0;
    }
    return 1;
}

// Unlike the format check, this demands equality: a newer and an older controller software are
// both refused, each with its own message.
int CheckControllerSoftware(uint8_t logiciel)
{
    if (logiciel > VERSION_LOGICIEL_AUTOMATE) {
        MessageBoxLang(MSG_LOGICIEL_RECENT, platform::MB_OK);
        return 0;
    }
    if (logiciel < VERSION_LOGICIEL_AUTOMATE) {
        MessageBoxLang(MSG_LOGICIEL_ANCIEN, platform::MB_OK);
        return 0;
    }
    return 1;
}

// Shows nothing itself: the reason for a refusal is left in flags, which is cleared first, so bits
// from an earlier call don't survive.
int CheckModuleInCatalogue(const CDevQ2& module, uint32_t& flags)
{
    flags = 0;
    auto* catalogue = dynamic_cast<CDevQ2*>(DevCatalogue().FindObjetByNom(module.GetNom(), OBJ_DEV_Q2));
    if (!catalogue) {
        flags |= VERSION_MODULE_ABSENT;
        return 0;
    }
    const SDescModule& projet = module.GetDesc();
    const SDescModule& reference = catalogue->GetDesc();
    // The catalogue's module is shared: it runs the mode of the last module
    // identified on the link. The project's mode is held against the same
    // mode of the catalogue.
    uint8_t modeReference = reference.versionModeAB[0];
    if (const CDevModeFonc* mode = catalogue->FindModeFonc(module.GetModeFonc()))
        modeReference = mode->m_nVersionA;
    // Only the first byte of each version counts, and an equal or older project passes. A project
    // mode at 5 against a catalogue mode at 4 sets the flag, even if the software versions match.
    if (projet.versionLogiciel[0] > reference.versionLogiciel[0] || projet.versionModeAB[0] > modeReference) {
        flags |= VERSION_MODULE_PLUS_RECENT;
    }
    return flags == 0 ? 1 : 0;
}

// Same contract as the module check, with hardware and software versions compared. One of them
// being newer than the catalogue's is enough to refuse.
int CheckExtensionInCatalogue(const CDevExtension& extension, uint32_t& flags)
{
    flags = 0;
    auto* catalogue =
        dynamic_cast<CDevExtension*>(DevCatalogue().FindObjetByNom(extension.GetNom(), OBJ_DEV_EXTENSION));
    if (!catalogue) {
        flags |= VERSION_EXTENSION_ABSENTE;
        return 0;
    }
    const SDescExtension& projet = extension.GetDesc();
    const SDescExtension& reference = catalogue->GetDesc();
    if (projet.versionMaterielle[0] > reference.versionMaterielle[0] ||
        projet.versionLogicielle[0] > reference.versionLogicielle[0]) {
        flags |= VERSION_EXTENSION_PLUS_RECENTE;
    }
    return flags == 0 ? 1 : 0;
}

// Accepts an identification already read by the caller, or reads it through chargeur when ident is
// null. If neither is available the result is 0 with no message. ident may then point into lu, so
// that buffer has to live for the whole function.
int CheckConnectedModule(CDevQ2& module, const uint8_t* ident, CDllDC46* chargeur)
{
    uint8_t lu[DEV_TAILLE_IDENT_MODULE] = {};
    if (!ident) {
        uint32_t code = 0;
        if (!chargeur || !chargeur->GetIdentCible(PROGLOAD_CIBLE_MODULE, lu, &code)) {
            return 0;
        }
        ident = lu;
    }
    // The code is compared first: version numbers of a different kind of module would mean nothing
    // against this description.
    const uint8_t code = CDllDC46::GetCodeIdent(ident, 0);
    if (code != module.GetCode()) {
        ShowIncompatibleModule(module, code, OBJ_DEV_Q2, true);
        return 0;
    }
    uint8_t version[11];
    GetVersionIdent(version, ident, 0);
    // A module software of this series runs whatever program version.
    if (version[8] == 2 && version[9] == 0) {
        return 1;
    }
    const SDescModule& desc = module.GetDesc();
    // Mode, software and first boot number must match exactly, while the second boot number may be
    // higher. With 2.3 in the description, a module at boot 2.5 passes and one at 2.2 is refused.
    if (desc.versionModeAB[0] == version[6] && desc.versionLogiciel[0] == version[0] &&
        desc.versionBoot[0] == version[3] && desc.versionBoot[1] <= version[4]) {
        return 1;
    }
    ShowCatalogueMissing(module, ident, 0, VERSION_GENRE_MODULE);
    return 0;
}

// The component number serves both to read the identification and to find the project's extension.
// The first mismatch shows its message and ends the check, so a problem on component 3 stays
// unreported until 2 is right.
int CheckConnectedExtensions(CDevQ2& module, const uint8_t* ident)
{
    if (!ident) {
        return 0;
    }
    for (int composant : {2, 3}) {
        const uint8_t code = CDllDC46::GetCodeIdent(ident, composant);
        CDevExtension* extension = module.GetExtension(uint32_t(composant));
        if (extension && code != extension->GetDesc().code) {
            // Code 0 means nothing is fitted where the project expects an extension, which has its
            // own message; another code means the wrong extension is fitted.
            if (code == 0) {
                MessageBoxLangFormat(MSG_EXTENSION_ABSENTE, extension->GetTypeText(), platform::MB_ICONWARNING);
            } else {
                ShowIncompatibleModule(*extension, code, OBJ_DEV_EXTENSION, true);
            }
            return 0;
        }
        // An extension fitted but not in the project is accepted, since there is no description to
        // compare it with.
        if (code == 0 || !extension) {
            continue;
        }
        uint8_t version[11];
        GetVersionIdent(version, ident, composant);
        const SDescExtension& desc = extension->GetDesc();
        if (desc.versionLogicielle[0] >= version[6] || desc.versionMaterielle[0] >= version[0]) {
            continue;
        }
        ShowCatalogueMissing(*extension, ident, composant, VERSION_GENRE_EXTENSION);
        return 0;
    }
    return 1;
}

// First numbers must be equal; then a module whose second number is at least the project's passes
// at once. With 3.4 in the description and a module at 3.2, each function of the program is looked
// up, and the result is 1 if none is missing.
int CheckFirmwareVersion(const CDevQ2& module, const std::vector<FonctionProgramme>& fonctions, uint8_t majeurModule,
                         uint8_t mineurModule, bool report, IDevModeleLogique& modele)
{
    const SDescModule& desc = module.GetDesc();
    const uint8_t majeur = desc.versionModeCDE[0];
    const uint8_t mineur = desc.versionModeCDE[1];
    if (majeur < majeurModule) {
        if (report) {
            MessageBoxLang(MSG_FIRMWARE_ANCIEN, platform::MB_OK);
        }
        return 0;
    }
    if (majeur > majeurModule) {
        if (report) {
            MessageBoxLang(MSG_FIRMWARE_RECENT, platform::MB_OK);
        }
        return 0;
    }
    if (mineur <= mineurModule) {
        return 1;
    }
    // The module runs an older minor version: the functions it lacks are
    // those whose type id has no entry in the performance record of the
    // module's category (the entry's own version bytes play no part). The
    // look-up of a function that is not there is an expected answer, not an
    // error.
    std::vector<std::string> absentes;
    // The previous setting is kept and put back after the loop, so the caller's choice of error
    // reporting outlives this check.
    const bool ancien = modele.SetReportErrors(false);
    for (const FonctionProgramme& fonction : fonctions) {
        SPerformanceEntree entree{};
        if (modele.ModelePerf(LOGICDEFS_CMD_LECTURE_PERF, fonction.first, desc.categPerf, nullptr, &entree) != 0) {
            absentes.push_back(fonction.second);
        }
    }
    modele.SetReportErrors(ancien);
    if (absentes.empty()) {
        return 1;
    }
    // Without report the list is still shown, but with no title or introduction.
    ShowListeDialogue(report ? LoadLangString(MSG_FONCTIONS_TITRE) : std::string(),
                      report ? LoadLangString(MSG_FONCTIONS_TEXTE) : std::string(), absentes);
    return 0;
}

// boot must hold at least six bytes: 3 and 4 are compared, and 5 is shown in the message. Against
// a description at 1.2, a boot at 1.3 passes, while 1.1 and 2.0 are refused.
int CheckBootVersion(const uint8_t* boot, const CDevQ2& module)
{
    if (!boot) {
        return 0;
    }
    const SDescModule& desc = module.GetDesc();
    if (boot[3] == desc.versionBoot[0] && boot[4] >= desc.versionBoot[1]) {
        return 1;
    }
    MessageBoxStr(FormatLangArgs(MSG_BOOT, {unsigned(boot[3]), unsigned(boot[4]), unsigned(boot[5])}),
                  platform::MB_ICONERROR);
    return 0;
}

// The library may be older than the simulator within the same first number, not newer: 4.1 passes
// against 4.3, 4.5 doesn't. The third number is fetched because the call returns it, and is not
// compared. Without an ensemble the simulator's version keeps its initial value.
int CheckLibraryVersion(CDllMetier& metier)
{
    uint8_t majeur = 0;
    uint8_t mineur = 0;
    uint8_t troisieme = 0;
    metier.GetVersionMetier(majeur, mineur, troisieme);
    SDllVersion simulateur{};
    if (CDllEnsemble* ensemble = metier.GetEnsemble()) {
        ensemble->simulationFbd.GetVersionFirmware(&simulateur);
    }
    return majeur == simulateur.majeur && mineur <= simulateur.mineur ? 1 : 0;
}

int IsSameVersion(uint8_t majeur1, uint8_t mineur1, uint8_t majeur2, uint8_t mineur2)
{
    return majeur1 == majeur2 && mineur1 == mineur2 ? 1 : 0;
}

// The code read from the device is accepted but not used in the message. A kind other than
// OBJ_DEV_Q2 gets the extension's text, whose type name is empty if the device isn't an extension.
void ShowIncompatibleModule(const CDevBase& device, uint8_t, uint32_t kind, bool report)
{
    if (!report) {
        return;
    }
    if (kind == OBJ_DEV_Q2) {
        MessageBoxLang(MSG_MODULE_INCOMPATIBLE, platform::MB_ICONERROR);
    } else {
        MessageBoxLangFormat(MSG_EXTENSION_INCOMPATIBLE, TypeText(device), platform::MB_ICONWARNING);
    }
}

// The numbers shown come from the identification when there is one, so they describe the connected
// device; otherwise they come from the project's description. A device of another type without
// identification shows four zeros.
void ShowCatalogueMissing(const CDevBase& device, const uint8_t* ident, int composant, uint32_t kind)
{
    unsigned hard1 = 0, hard2 = 0, soft1 = 0, soft2 = 0;
    if (ident) {
        uint8_t version[11];
        GetVersionIdent(version, ident, composant);
        hard1 = version[0];
        hard2 = version[2];
        soft1 = version[6];
        soft2 = version[7];
    } else if (auto* module = dynamic_cast<const CDevQ2*>(&device)) {
        const SDescModule& desc = module->GetDesc();
        hard1 = desc.versionLogiciel[0];
        hard2 = desc.versionLogiciel[2];
        soft1 = desc.versionModeAB[0];
        soft2 = desc.versionModeAB[1];
    } else if (auto* extension = dynamic_cast<const CDevExtension*>(&device)) {
        const SDescExtension& desc = extension->GetDesc();
        hard1 = desc.versionMaterielle[0];
        hard2 = desc.versionMaterielle[1];
        soft1 = desc.versionLogicielle[0];
        soft2 = desc.versionLogicielle[1];
    }
    const uint32_t id = kind == VERSION_GENRE_EXTENSION ? MSG_CATALOGUE_EXTENSION : MSG_CATALOGUE_MODULE;
    // The arguments are positional: name, then the first pair, then the second. Changing their
    // order means changing the texts too.
    MessageBoxStr(FormatLangArgs(id, {NomDevice(device), hard1, hard2, soft1, soft2}),
                  platform::MB_OK);
}

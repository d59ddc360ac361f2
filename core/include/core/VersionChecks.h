#pragma once
// Version comparisons between a project, the workshop, the catalogue, the
// connected module and the business-function libraries. Each check answers 1
// to go on, or 0 after telling the user in its fixed message.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CDevBase;
class CDevExtension;
class CDevQ2;
class CDllDC44;
class CDllDC46;
class CDllMetier;
class IDevModeleLogique;

// The newest project format the workshop reads, and its controller software.
inline constexpr uint8_t VERSION_FORMAT_MAX = 15;
inline constexpr uint8_t VERSION_LOGICIEL_AUTOMATE = 0;

// Flags of the catalogue comparisons.
enum : uint32_t {
    VERSION_MODULE_ABSENT = 1,
    VERSION_MODULE_PLUS_RECENT = 2,
    VERSION_EXTENSION_ABSENTE = 4,
    VERSION_EXTENSION_PLUS_RECENTE = 8,
};

// Kinds of ShowCatalogueMissing.
enum : uint32_t {
    VERSION_GENRE_MODULE = 2,
    VERSION_GENRE_EXTENSION = 8,
};

int CheckProgramVersion(uint8_t format);
int CheckControllerSoftware(uint8_t logiciel);

// Against the catalogue device of the same reference; no message (the caller
// reports with ShowCatalogueMissing). flags receives the VERSION_ flags.
int CheckModuleInCatalogue(const CDevQ2& module, uint32_t& flags);
int CheckExtensionInCatalogue(const CDevExtension& extension, uint32_t& flags);

// The module on the link against the project's. Without a record (102
// bytes) it is read through the loader (0 when it cannot be).
int CheckConnectedModule(CDevQ2& module, const uint8_t* ident, CDllDC46* chargeur);
// The extensions of both kinds; the first refusal stops.
int CheckConnectedExtensions(CDevQ2& module, const uint8_t* ident);

// One function of the program to write: its type id and type name.
using FonctionProgramme = std::pair<uint16_t, std::string>;
// The selected mode's firmware version (bytes 27553, 27554) against the
// module's. With equal majors and a newer program minor, the functions that
// the module's performance record does not list are shown and refused.
int CheckFirmwareVersion(const CDevQ2& module, const std::vector<FonctionProgramme>& fonctions,
                         uint8_t majeurModule, uint8_t mineurModule, bool report, IDevModeleLogique& modele);

// A boot version read from the module (3 bytes from byte 3) against the
// catalogue's boot version of the module.
int CheckBootVersion(const uint8_t* boot, const CDevQ2& module);

// A business-function library's version against the firmware version of the
// FBD simulator of its wrapper set: same major, minor not above.
int CheckLibraryVersion(CDllMetier& metier);

int IsSameVersion(uint8_t majeur1, uint8_t mineur1, uint8_t majeur2, uint8_t mineur2);

// 37212 for a module (kind OBJ_DEV_Q2), 37213 with the type text for an extension.
void ShowIncompatibleModule(const CDevBase& device, uint8_t code, uint32_t kind, bool report);
// 37123 (module) or 37124 (extension) with the device's name and either the
// component's versions from the record or the device's own.
void ShowCatalogueMissing(const CDevBase& device, const uint8_t* ident, int composant, uint32_t kind);

// The list dialog: a title, an explanation and one line per entry. The user
// interface installs its own; the default shows them in one message box.
using DialogueListe =
    std::function<void(const std::string& titre, const std::string& texte, const std::vector<std::string>& lignes)>;
void SetDialogueListe(DialogueListe dialogue);
bool HasDialogueListe();
void ShowListeDialogue(const std::string& titre, const std::string& texte, const std::vector<std::string>& lignes);

/*
 * Holds the devices and choice categories of the catalogue and answers look-ups on them. The
 * catalogue is itself the list that owns its devices, so the pointers it returns are borrowed and
 * last until Vider or destruction. FindModule starts from an identification block: a module is
 * found by name, while an extension goes through AskConnectedDevice and AskDevice. AskDevice
 * filters with SelectDevices and turns to the chooser callback only when several candidates
 * remain. CopyToEquivalents spreads what was read for one reference over the others of its group.
 */
#include "core/DevCatalogue.h"

#include <cstring>

#include "core/DevArchive.h"
#include "core/DevExtension.h"
#include "core/DevQ2.h"
#include "core/DevChemins.h"
#include "core/DevTextes.h"
#include "core/LangString.h"
#include "platform/Text.h"

namespace {
// Borrowed, not owned: whoever installs a catalogue must keep it alive until another one, or null,
// is installed. With null, DevCatalogue falls back on its own static instance.
CDevCatalogue* s_pCatalogueInstalle = nullptr;

// The devices of one kind in a list, in list order.
template <class Device>
std::vector<Device*> DevicesOf(const CBaseGestObjet& liste)
{
    std::vector<Device*> devices;
    for (CBaseObjet* objet : DevObjets(liste)) {
        if (auto* device = dynamic_cast<Device*>(objet)) {
            devices.push_back(device);
        }
    }
    return devices;
}
} // namespace

CDevCatalogue& DevCatalogue()
{
    if (s_pCatalogueInstalle) {
        return *s_pCatalogueInstalle;
    }
    static CDevCatalogue catalogue;
    return catalogue;
}

void SetDevCatalogue(CDevCatalogue* catalogue)
{
    s_pCatalogueInstalle = catalogue;
}

CDevCatalogue::CDevCatalogue()
{
    // With this flag on, the list is the owner of what AddObjet receives, which is why the loader
    // can release its unique_ptr into it.
    SetAutoDelete(true);
}

CDevCatalogue::~CDevCatalogue()
{
    Vider();
}

void CDevCatalogue::Vider()
{
    DeleteAll();
    m_Groupes.clear();
    m_nLastError = 0;
}

std::string CDevCatalogue::GetCatalogueFolder()
{
    return DevJoinPath(DevProgramFolder(), DEV_DOSSIER_CATALOGUE) + "/";
}

// A kind of 0 accepts any kind. The name must match exactly, and the first device in list order
// wins when a name occurs twice.
CDevBase* CDevCatalogue::FindObjetByNom(const std::string& nom, uint32_t kind) const
{
    for (CBaseObjet* objet : DevObjets(*this)) {
        auto* device = dynamic_cast<CDevBase*>(objet);
        if (!device) {
            continue;
        }
        if (kind != 0 && device->GetKind() != kind) {
            continue;
        }
        if (device->GetNom() == nom) {
            return device;
        }
    }
    return nullptr;
}

CDevGroupe* CDevCatalogue::FindGroupe(int32_t numero) const
{
    for (const auto& groupe : m_Groupes) {
        if (groupe->m_nNumero == numero) {
            return groupe.get();
        }
    }
    return nullptr;
}

std::vector<CDevQ2*> CDevCatalogue::GetModules() const
{
    return DevicesOf<CDevQ2>(*this);
}

std::vector<CDevExtension*> CDevCatalogue::GetExtensions() const
{
    return DevicesOf<CDevExtension>(*this);
}

// Appends to liste without clearing it. A null module drops the compatibility test.
void CDevCatalogue::SelectDevices(std::vector<CDevBase*>& liste, uint8_t code, uint32_t kind, int component,
                                  const CDevQ2* module) const
{
    for (CBaseObjet* objet : DevObjets(*this)) {
        auto* device = dynamic_cast<CDevBase*>(objet);
        if (!device || device->GetKind() != kind || device->GetCode() != code) {
            continue;
        }
        if (auto* extension = dynamic_cast<CDevExtension*>(device)) {
            // Component 2 wants catalogue type 1 and component 3 wants type 2; another component
            // wants type 0.
            const uint32_t typeVoulu = component == 2 ? 1 : component == 3 ? 2 : 0;
            if (extension->GetTypeCatalogue() != typeVoulu) {
                continue;
            }
        }
        if (module && !module->IsExtensionCompatible(*device)) {
            continue;
        }
        liste.push_back(device);
    }
}

CDevBase* CDevCatalogue::Choose(const std::string& prompt, const std::vector<CDevBase*>& candidats, uint32_t kind,
                                int component) const
{
    // Without a chooser, several candidates end as no device at all, not as the first one.
    if (!m_Chooser || candidats.empty()) {
        return nullptr;
    }
    return m_Chooser(prompt, candidats, kind, component);
}

// No candidate gives null and a single one is returned without asking, so the prompt is only seen
// when there is a real choice.
CDevBase* CDevCatalogue::AskDevice(const std::string& prompt, uint8_t code, uint32_t kind, int component,
                                   const CDevQ2* module) const
{
    std::vector<CDevBase*> liste;
    SelectDevices(liste, code, kind, component, module);
    if (liste.empty()) {
        return nullptr;
    }
    if (liste.size() == 1) {
        return liste.front();
    }
    return Choose(prompt, liste, kind, component);
}

CDevBase* CDevCatalogue::AskConnectedDevice(uint8_t code, int component, const CDevQ2* module) const
{
    if (component == 0) {
        return AskDevice(LoadLangString(TXT_MODULE_CONNECTE), code, OBJ_DEV_Q2, component, module);
    }
    std::string prompt = FormatLang(TXT_EXTENSION_CONNECTEE, "XT");
    return AskDevice(prompt, code, OBJ_DEV_EXTENSION, component, module);
}

CDevBase* CDevCatalogue::FindModule(const uint8_t* ident, int component, const CDevQ2* module) const
{
    if (component == 0) {
        if (!ident) {
            return nullptr;
        }
        // The name takes up to 8 bytes from offset 12 and is cut at the first zero byte, so a
        // shorter name compares equal to the catalogue's. The block must reach offset 58 for the
        // mode read below.
        std::string nom(reinterpret_cast<const char*>(ident + 12), 8);
        nom.resize(strnlen(nom.c_str(), 8));
        auto* trouve = dynamic_cast<CDevQ2*>(FindObjetByNom(nom, OBJ_DEV_Q2));
        if (trouve) {
            // This sets the mode on the catalogue's own device, not on a copy, so other holders of
            // the pointer see it too.
            trouve->SetModeFonc(ident[58]);
        }
        return trouve;
    }
    if (component != 2 && component != 3) {
        return nullptr;
    }
    // An extension code sits at offset 70 for component 2 and 85 for component 3. Without a block
    // the search goes on with code 0.
    const uint8_t code = ident ? ident[component == 2 ? 70 : 85] : 0;
    return AskConnectedDevice(code, component, module);
}

// The source may be in the group itself and is skipped. With texts set, only the wording is copied
// and the other references keep their labels; otherwise the device is copied and a module is put
// back in mode 0.
void CDevCatalogue::CopyToEquivalents(CDevBase& device, const std::vector<CDevBase*>& groupe, bool texts)
{
    for (CDevBase* autre : groupe) {
        if (!autre || autre == &device) {
            continue;
        }
        if (texts) {
            autre->CopyTextes(device, false);
            continue;
        }
        autre->CopyFrom(device);
        if (auto* module = dynamic_cast<CDevQ2*>(autre)) {
            module->SetModeFonc(0);
        }
    }
}

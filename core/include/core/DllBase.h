#pragma once
// The base of every library wrapper: the module handle and path of a library
// loaded by full path, its version, the switch that silences its error
// reports, and the look-up of its entry exports.
#include <cstdint>
#include <string>

#include "abi/DllVersion.h"
#include "core/BaseObjet.h"
#include "platform/DynLib.h"

// Message ids shared by every wrapper.
enum : uint32_t {
    DLL_MSG_CHARGEMENT = 37001,      // "Erreur lors du chargement de la DLL %s"
    DLL_MSG_ENTREE_MANQUANTE = 37078, // "Module %s : %s."
    DLL_MSG_ERREUR_INCONNUE = 38051,  // "Erreur inconnue"
};

class CDllBase : public CBaseObjet {
public:
    CDllBase() = default;
    ~CDllBase() override = default;

    // Slot 7: loads the library and binds its entries (base: nothing, true).
    virtual bool Load(const std::string& path);
    // Slot 8: frees the library when one is held.
    virtual void Unload();
    // Slot 9: the module handle (null when not loaded); other libraries
    // receive it to look up this library's exports themselves.
    virtual platform::ModuleHandle GetHandle() const { return m_hModule; }
    // Slot 10: command 0 of the entry into the caller's record (base: true).
    virtual bool ReadVersion(SDllVersion* version);
    // Slot 11: true when entry is bound. Otherwise reports 37078 with the path
    // and the text of messageId (when reports are on), unloads the library
    // whatever the switch, and answers false.
    virtual bool CheckEntry(const void* entry, uint32_t messageId);
    // Slot 12: "major.minor" ("255.255" before the version was read).
    virtual void GetVersionText(std::string& text) const;

    // Loads the library file by path; true when loaded. On failure reports
    // 37001 with the path (when reports are on) and stays unloaded.
    bool LoadDll(const std::string& path);
    // Keeps words 1 and 2 of the record; a null record changes nothing.
    void SetVersion(const SDllVersion* version);

    // The file name: the path after its last '/' (the whole path without one).
    void GetFileName(std::string& name) const;
    // The folder: the path up to and including its last '/' (empty without one).
    void GetFolder(std::string& folder) const;

    const std::string& GetPath() const { return m_Path; }
    bool IsLoaded() const { return m_hModule != nullptr; }
    uint16_t GetVersionMajeur() const { return m_nVersionMajeur; }
    uint16_t GetVersionMineur() const { return m_nVersionMineur; }

    bool GetReportErrors() const { return m_bReportErrors; }
    // Returns the previous state.
    bool SetReportErrors(bool report)
    {
        const bool previous = m_bReportErrors;
        m_bReportErrors = report;
        return previous;
    }

protected:
    // Looks up an export of the loaded library; null when absent.
    template <class Function>
    Function Lookup(const char* name) const
    {
        return m_hModule ? platform::FindFunction<Function>(m_hModule, name) : nullptr;
    }
    // Binds an entry by its export name and checks it as CheckEntry does.
    template <class Function>
    bool BindEntry(const char* name, Function& entry, uint32_t messageId)
    {
        entry = Lookup<Function>(name);
        return CheckEntry(reinterpret_cast<const void*>(entry), messageId);
    }

private:
    platform::ModuleHandle m_hModule = nullptr;
    std::string m_Path;
    uint16_t m_nVersionMajeur = 255;
    uint16_t m_nVersionMineur = 255;
    bool m_bReportErrors = true;
};

// The text of a wrapper's error: the code's text, and the detail's text after
// an empty line when a detail id is given.
std::string DllErrorText(const std::string& codeText, uint32_t detailId);

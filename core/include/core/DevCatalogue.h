#pragma once
// The module catalogue: every known base module (CDevQ2) and extension
// (CDevExtension), one object per reference, and the choice categories that
// sort them for the choice dialogs; read once from the catalogue files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseCatalogue.h"
#include "core/BaseGestObjet.h"

struct SDescGroupeES;

class CDevBase;
class CDevExtension;
class CDevModeFonc;
class CDevQ2;
class IDevModeleLogique;
struct SPerformances;

// File names of the catalogue, in the catalogue folder of the program folder.
inline constexpr const char* DEV_DOSSIER_CATALOGUE = "Q2Ctlg";
inline constexpr const char* DEV_FICHIER_CATALOGUE = "Q2dc15_ctlg.tq2";
inline constexpr const char* DEV_FICHIER_TEXTES = "Q2Txtctl_%u.tq2";

// Size of the identification record read from a module.
inline constexpr size_t DEV_TAILLE_IDENT_MODULE = 102;

// A choice category: two picture names, a title and its member references.
class CDevGroupe : public CBaseObjet {
public:
    std::string m_Texte1;
    std::string m_Texte2;
    std::vector<std::string> m_Membres;
    std::string m_Texte3;
    int32_t m_nNumero = 0;
};

class CDevCatalogue : public CBaseGestObjet, public CBaseCatalogue {
public:
    CDevCatalogue();
    ~CDevCatalogue() override;
    CDevCatalogue(const CDevCatalogue&) = delete;
    CDevCatalogue& operator=(const CDevCatalogue&) = delete;

    // Reads the catalogue and its texts file (path empty: the catalogue
    // folder of the program folder; else the main file, the texts file being
    // looked for beside it). With a logic model, registers every description
    // block and performance record. 1 on success, 0 after telling the user.
    int Load(const std::string& path, IDevModeleLogique* modeleLogique);
    // Forgets every device and category (a fresh catalogue).
    void Vider();

    // The language number of the texts file ("%u" of its name).
    void SetLangue(unsigned langue) { m_nLangue = langue; }
    int GetLastError() const { return m_nLastError; }
    // The line of the last catalogue error (-1 when the last error was another).
    int GetLastErrorLine() const { return m_nLastErrorLine; }

    // First device of that exact name and, when kind is not 0, that kind.
    CDevBase* FindObjetByNom(const std::string& nom, uint32_t kind) const;
    CDevGroupe* FindGroupe(int32_t numero) const;
    const std::vector<std::unique_ptr<CDevGroupe>>& GetGroupes() const { return m_Groupes; }
    std::vector<CDevQ2*> GetModules() const;
    std::vector<CDevExtension*> GetExtensions() const;

    // Devices of the kind whose code equals the code byte; for extensions
    // only those of the component's catalogue type (2 -> 1, 3 -> 2); with a
    // module, only its compatible extensions.
    void SelectDevices(std::vector<CDevBase*>& liste, uint8_t code, uint32_t kind, int component,
                       const CDevQ2* module) const;
    // None: null; one: that device; several: the chooser (the choice dialog).
    CDevBase* AskDevice(const std::string& prompt, uint8_t code, uint32_t kind, int component,
                        const CDevQ2* module) const;
    CDevBase* AskConnectedDevice(uint8_t code, int component, const CDevQ2* module) const;
    // Component 0: the module named by the record's 8 reference characters,
    // its mode selected from the record; components 2 and 3: asked.
    CDevBase* FindModule(const uint8_t* ident, int component, const CDevQ2* module) const;
    // Copies the catalogue fields (texts=false) or the texts other than the
    // label (texts=true) of device to every other device of the group.
    static void CopyToEquivalents(CDevBase& device, const std::vector<CDevBase*>& groupe, bool texts);

    // The choice dialog of several candidates: (prompt, candidates, kind,
    // component) -> the chosen device or null (cancelled).
    using Chooser = std::function<CDevBase*(const std::string&, const std::vector<CDevBase*>&, uint32_t, int)>;
    void SetChooser(Chooser chooser) { m_Chooser = std::move(chooser); }
    bool HasChooser() const { return static_cast<bool>(m_Chooser); }
    // Adds the business-function entries of the installed libraries to a
    // performance record before it is registered (the business-function
    // library manager installs it).
    using CompleterPerformances = std::function<void(SPerformances&)>;
    void SetCompleterPerformances(CompleterPerformances completer) { m_CompleterPerformances = std::move(completer); }
    bool HasCompleterPerformances() const { return static_cast<bool>(m_CompleterPerformances); }

    // Asks the chooser; null when there is none or the user cancelled.
    CDevBase* Choose(const std::string& prompt, const std::vector<CDevBase*>& candidats, uint32_t kind,
                     int component) const;

    // The catalogue folder of the program folder, ending with '/'.
    static std::string GetCatalogueFolder();

private:
    void LireCatalogue(const std::string& path);
    void LireTextes(const std::string& path);
    void OuvrirFichier(const std::string& path);
    void LireCategories();
    void LireControleurs();
    void LireGroupeControleurs();
    void LireConnexions(CDevQ2& module);
    void LireRessources(CDevQ2& module);
    void LireModeFonc(CDevQ2& module);
    void LireExtensions();
    void LireGroupeExtensions();
    void LirePerformances();
    void LireNomsCategories();
    void LireNomsDevices(bool modules);
    void VerifierMembres();
    void Enregistrer(const std::string& fichier);

    struct SToken {
        std::string texte;
        bool suite = false; // more text follows on the line
    };
    // The next meaningful line; at the end of the file, error 1 naming
    // `attendu`, the keyword that would have closed what is being read.
    void LireLigne(const char* attendu);
    SToken Premier(bool upper, const char* attendu);
    std::string Suivant(bool more, bool upper);
    void Seul(const SToken& token);
    void Suite(const SToken& token);
    bool DebutGroupe(const SToken& token, const char* fin);
    bool DebutCategorie(const char* fin, int32_t* numero);
    bool ReferenceEquivalente(SToken* reference);
    void LireCles(const char* fin, const char* const* cles, int nombre, bool toutes,
                  const std::function<void(int)>& lire);
    void ExpectLigne(const char* motCle, bool more);
    long long Nombre(const std::string& token, long long min, long long max);
    long long LireNombre(bool more, long long min, long long max);
    void LireVersion(bool more, int parts, uint8_t* out);
    std::string Reference(const std::string& token);
    int LireEntrees(SDescGroupeES* table, const char* motFin);
    void LireValeursGroupe(SDescGroupeES& groupe);
    template <class Desc>
    void LireEntreesSorties(Desc& desc);
    void LireValeursMemoire(int index, uint32_t* nombre, uint32_t* taille);
    uint32_t LireValeurCycle(int index);
    void EnregistrerPerformances(SPerformances& perf);

    std::vector<std::unique_ptr<CDevGroupe>> m_Groupes;
    IDevModeleLogique* m_pModeleLogique = nullptr;
    int m_nLastError = 0;
    int m_nLastErrorLine = -1;
    unsigned m_nLangue = 0;
    Chooser m_Chooser;
    CompleterPerformances m_CompleterPerformances;
    std::string m_FichierCourant;
    bool m_bFinFichier = false;
    uint16_t m_nMajeurCatalogue = 255;
    uint16_t m_nMineurCatalogue = 255;
};

// The catalogue of the running program, made at its first use (so that a
// program or test that never uses it keeps the object registry empty). A
// catalogue installed with SetDevCatalogue stands in for it until removed.
CDevCatalogue& DevCatalogue();
// Installs catalogue (not owned) as the program's catalogue; null restores
// the program's own.
void SetDevCatalogue(CDevCatalogue* catalogue);

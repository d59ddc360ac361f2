#pragma once
// Business-function libraries: each declares one function type (ids 200 and
// up) and lives in a folder of its own named after it, "Q2DC1A<code>/", which
// holds the library "<folder name>.so" and its description files. The
// manager finds them at start-up, loads each, registers its definition with
// the logic model and keeps it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "abi/DefFonction.h"
#include "abi/ImageMetier.h"
#include "abi/Performances.h"
#include "core/BaseGestObjet.h"
#include "core/DllBase.h"

class CDllEnsemble;

// The command entry every business-function library exports: the command,
// then positions 2 to 14 (pointer-sized: most carry addresses); a command
// uses the positions of its own and receives 0 in the others. Returns 0 on
// success. Libraries export it as extern "C".
using DC1AMetierFn = int32_t (*)(int32_t commande, intptr_t p2, intptr_t p3, intptr_t p4, intptr_t p5,
                                 intptr_t p6, intptr_t p7, intptr_t p8, intptr_t p9, intptr_t p10, intptr_t p11,
                                 intptr_t p12, intptr_t p13, intptr_t p14);
inline constexpr const char* DC1A_NOM_METIER = "DC1A_METIER";
// The function's simulation entry, called by the simulated firmware.
inline constexpr const char* DC1A_NOM_SIMU = "DC1A_SIMU";

enum DC1A_COMMANDE : int32_t {
    DC1A_CMD_VERSION = 0,        // p2 SDllVersion*; p14 blockplay handle
    DC1A_CMD_ATTACHER = 1,       // p14 blockplay handle
    DC1A_CMD_DEFINITION = 2,     // p10 SDefFonction*; p14 blockplay handle
    DC1A_CMD_INFO_MODULE = 3,    // p8 key byte; p9 SPerformanceEntree*; p14 blockplay handle
    DC1A_CMD_DESCRIPTION = 4,    // p11 description record (DC1A_TAILLE_DESCRIPTION bytes)
    DC1A_CMD_EDITER = 5,         // p4 the caller's editor data
    DC1A_CMD_LIRE_PARAMS = 6,    // p6 parameter record (DC1A_TAILLE_PARAMS bytes)
    DC1A_CMD_ECRIRE_PARAMS = 7,  // p6 parameter record
    DC1A_CMD_BITMAPS = 8,        // p7 table of DC1A_NB_BITMAPS handles
    DC1A_CMD_DETACHER = 9,       // p14 blockplay handle
    DC1A_CMD_AFFICHAGE = 11,     // p12 SAffichageMetier*
    DC1A_CMD_MESURER = 12,       // p5 SDessinMetier*
    DC1A_CMD_DESSINER = 13,      // p5 SDessinMetier*
};

// Command 3's answer when the library has no entry for the key (not an error).
inline constexpr int32_t DC1A_PAS_D_ENTREE = 7;

// Bitmap handles filled by command 8: 16 input pins, 16 output pins, the
// block. Each is the address of an SImageMetier (abi/ImageMetier.h), 0 when
// the library has no such picture.
inline constexpr int DC1A_NB_BITMAPS = 33;
inline constexpr int DC1A_BITMAP_SORTIES = 16;
inline constexpr int DC1A_BITMAP_BLOC = 32;

// The picture ids of the business functions' pictures, apart from the
// program's own resource ids: the high bit, the function code and the
// picture's place in its library's table.
inline constexpr uint32_t DC1A_ID_IMAGE = 0x80000000u;
inline constexpr uint32_t IdImageMetier(uint16_t code, int index)
{
    return DC1A_ID_IMAGE | uint32_t{code} << 6 | uint32_t(index);
}
inline constexpr bool EstIdImageMetier(uint32_t id) { return (id & DC1A_ID_IMAGE) != 0; }
// The bytes of the picture of such an id, from the installed business
// library of its code; false when there is none.
bool LireImageMetier(uint32_t id, const uint8_t*& octets, uint32_t& taille);
// The parameter record of commands 6 and 7.
inline constexpr size_t DC1A_TAILLE_PARAMS = 16484;
// The description record of command 4: counts at bytes 2-6, then three
// tables of entries (at most 20 each).
inline constexpr size_t DC1A_DESC_NB_372 = 2;
inline constexpr size_t DC1A_DESC_NB_104 = 3;
inline constexpr size_t DC1A_DESC_NB_128 = 4;
inline constexpr size_t DC1A_DESC_OFFSET_372 = 8;
inline constexpr size_t DC1A_DESC_OFFSET_104 = 7448;
inline constexpr size_t DC1A_DESC_OFFSET_128 = 9528;
inline constexpr size_t DC1A_DESC_MAX_ENTREES = 20;
inline constexpr size_t DC1A_TAILLE_DESCRIPTION = DC1A_DESC_OFFSET_128 + 128 * DC1A_DESC_MAX_ENTREES;

// Display record of command 11: word 1 at 1 when the library measures and
// draws the block's parameter box itself.
struct SAffichageMetier {
    uint32_t mots[4] = {};
};
// The two values of commands 12 and 13: the drawing surface and the address
// of the rectangle.
struct SDessinMetier {
    intptr_t premier = 0;
    intptr_t second = 0;
};

enum : uint32_t {
    DC1A_MSG_ENTREE = 37076,      // "Erreur module fonction métier inconnu"
    DC1A_MSG_INCOMPATIBLE = 37162, // any failure of a business-function library
    DC1A_MSG_TITRE_INCOMPATIBLES = 37169,
    DC1A_MSG_LISTE_INCOMPATIBLES = 37170,
};

class CDllMetier : public CDllBase {
public:
    explicit CDllMetier(CDllEnsemble* ensemble = nullptr) : m_pEnsemble(ensemble) {}
    ~CDllMetier() override;

    // A loaded and initialised wrapper of the library at path, or null (the
    // failure told to the user). The file name must end in ".so" in any case.
    static CDllMetier* Create(const std::string& path, bool enregistrer, CDllEnsemble* ensemble);

    // Loads and binds DC1A_METIER (37078 with 37076 when missing).
    bool Load(const std::string& path) override;
    // Detaches the library, then frees it.
    void Unload() override;
    bool ReadVersion(SDllVersion* version) override;
    // The library's version, then " (major.minor.third)" of its definition.
    void GetVersionText(std::string& text) const override;
    // 37162 with the library's path (warning icon); code and detail unused.
    virtual int ShowError(uint32_t code, uint32_t detailId);

    // Attach, definition (registered with the logic model when asked), the
    // bitmaps, then the simulation entry (37162 when missing).
    bool Init(bool enregistrer);

    bool Attach();
    bool Detach();
    bool GetDefinition(bool enregistrer, SDefFonction* def);
    // False without a message when the library has no entry for the key.
    bool GetInfoModule(uint8_t cle, SPerformanceEntree* entree);
    bool GetDescription(uint8_t* description);
    bool EditParams(void* donneesEditeur);
    bool GetParams(uint8_t* params);
    bool SetParams(const uint8_t* params);
    bool LoadBitmaps();
    bool GetModeAffichage(SAffichageMetier* affichage);
    bool CalcRectParam(intptr_t premier, intptr_t second);
    bool DrawParam(intptr_t premier, intptr_t second);

    // From a fresh copy of the definition (0 or empty when it cannot be had).
    uint16_t GetCode() const;
    std::string GetNom() const;
    void GetVersionMetier(uint8_t& majeur, uint8_t& mineur, uint8_t& troisieme) const;

    intptr_t GetBitmapEntree(int i) const { return i >= 0 && i < 16 ? m_Bitmaps[i] : 0; }
    intptr_t GetBitmapSortie(int i) const { return i >= 0 && i < 16 ? m_Bitmaps[16 + i] : 0; }
    intptr_t GetBitmap() const { return m_Bitmaps[DC1A_BITMAP_BLOC]; }
    // The picture of a place of the table (0-32); null without one.
    const SImageMetier* GetImage(int index) const;

    using CDllBase::GetFileName;
    // The description file "DC1A<code:05>_<numero>.by2" in the library's
    // folder: true when it exists, its path then stored in chemin (when given).
    bool GetFileName(unsigned numero, std::string* chemin) const;
    // The function's loadable code for the module software numero, read
    // from that file: a 16-bit code size (low byte first), then one code
    // image of that size for each slot the function may start at, in slot
    // order. False when the file is missing, unreadable or not of that
    // shape (images then empty).
    bool ReadBinaire(unsigned numero, uint16_t& taille, std::vector<uint8_t>& images) const;

    void* GetSimuEntry() const { return m_pSimu; }
    CDllEnsemble* GetEnsemble() const { return m_pEnsemble; }

private:
    int32_t Appel(int32_t commande, intptr_t p2, intptr_t p4, intptr_t p5, intptr_t p6, intptr_t p7, intptr_t p8,
                  intptr_t p9, intptr_t p10, intptr_t p11, intptr_t p12) const;
    bool Commande(int32_t commande, intptr_t p2 = 0, intptr_t p4 = 0, intptr_t p5 = 0, intptr_t p6 = 0,
                  intptr_t p7 = 0, intptr_t p8 = 0, intptr_t p9 = 0, intptr_t p10 = 0, intptr_t p11 = 0,
                  intptr_t p12 = 0);
    bool Definition(SDefFonction& def) const;

    CDllEnsemble* m_pEnsemble;
    void* m_pSimu = nullptr;
    DC1AMetierFn m_pMetier = nullptr;
    intptr_t m_Bitmaps[DC1A_NB_BITMAPS] = {};
};

// The owner of the business-function libraries of one folder.
class CDllGestMetier : public CBaseGestObjet {
public:
    explicit CDllGestMetier(CDllEnsemble* ensemble = nullptr);
    ~CDllGestMetier() override;

    // 0 "Q2DC1A", 1 "DC1ANew", 2 "Q2Ctlg" below the program folder.
    void SetDossier(int index);
    // The folder (ending with '/'), and with a code not 0 the library's own
    // folder "Q2DC1A<code:05>/" in it.
    void GetChemin(std::string& chemin, uint16_t code) const;
    // Loads the library of every "Q2DC1A*" folder, in name order; of several
    // with one function code the first stays.
    void ScanMetiers(bool enregistrer);
    CDllMetier* FindMetier(uint16_t code) const;
    // Merges each library's entry for the record's key into the record
    // (byte 0 the key, the count at byte 4, 44-byte entries from byte 8): a
    // listed function is replaced by a newer version, a new one appended.
    void ListMetiers(SPerformances& liste) const;
    // Drops the libraries that the simulated firmware cannot run, lists them
    // to the user, and answers whether any library remains.
    bool CheckCompatibilite();
    void UnloadAll();

    std::vector<CDllMetier*> GetMetiers() const;

private:
    CDllEnsemble* m_pEnsemble;
    int m_nDossier = 0;
};

#pragma once
// Wrapper of the loader library: one method per loader command, every call
// under one process-wide lock, and worker threads for the long transfers.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "abi/DescModule.h"
#include "abi/ProgLoad.h"
#include "abi/SerialLink.h"
#include "core/DllBase.h"
#include "platform/Sync.h"
#include "platform/Travail.h"

class CDllEnsemble;
class CDevQ2;

enum : uint32_t {
    DC46_MSG_ENTREE = 37038,        // missing entry
    DC46_MSG_FORMAT = 37039,        // "%s\n(erreur n° DC46_%d)"
    DC46_MSG_MODELE_INCONNU = 37105, // "Modèle de module inconnu"
    DC46_MSG_ARRET_IMPOSSIBLE = 37543, // "Impossible d'arrêter la cible"
};

// The lock around every loader and monitoring call: at most one runs at a
// time, a long transfer holding it for its whole duration.
platform::CriticalSection& LoaderLock();

// The link settings record handed to every loader and monitoring call:
// bytes 0-255 the link state the loader and the serial library keep between
// calls (cleared at start-up), then the serial port's device name.
inline constexpr size_t TAILLE_LIAISON_COM = 512;
static_assert(TAILLE_LIAISON_COM >= sizeof(SLinkPortRecordLong));
uint8_t* LiaisonCom();
// Sets the port name (platform::SerialDevicePath's port name: a device
// name under /dev or a device's full path); false when it is none. A name
// longer than the record's short field goes into its long-name field.
bool SetPortLiaison(const std::string& port);
// Tells the user that a name typed for the port is no port name.
void MessagePortInvalide(const std::string& port);
// The port name the loader and the serial link use now.
std::string GetPortLiaison();
// A link the program holds open itself (the port of a dialled modem call):
// the loader then neither opens nor closes a port, and the serial library
// carries the requests on that descriptor. -1 gives the link back to the
// port of the settings, opened and closed by the loader.
void SetLiaisonTenue(int descripteur);
// The line of a held link went (the far end hung up, the call dropped): the
// link is given up, and until the next SetLiaisonTenue every loader and
// monitoring call to the module fails at once with the link's error, making
// no exchange and showing no message; the line's own layer tells the user.
// Calls to the simulators go on. All three under LoaderLock.
void SetLiaisonPerdue();
bool IsLiaisonPerdue();
// After a call to the module that failed: whether it failed because the
// held link's line is gone, in which case the link is lost as above.
bool ConstaterLiaisonPerdue(int32_t cible);
// Whether a call to that target goes over the link (the module, not a
// simulator) while the link is lost: the call is then not made.
bool CibleInjoignable(int32_t cible);

// A monitoring session of the module, from the opening of its forcing to
// the end of it: while one lasts, the line's failure is told once. The
// monitoring rounds, the screen and state reads and the closing of forcing
// that meet the same silent line say nothing more; the session's end lets
// every later call tell its own failure again.
void DebuterSessionSurveillance();
void FinirSessionSurveillance();
// After a call to that target that failed on the link: whether the failure
// is to be told, false when the monitoring session told one already (the
// first one of a session is told and marks it).
bool DireEchecLiaison(int32_t cible);

// A long transfer on a worker thread. The worker uses only what this record
// owns (copies of the caller's image, data and module description) and
// leaves what it reads here, so that a caller that stops waiting leaves
// nothing of its own in the worker's hands. The worker reports its progress
// here and, the transfer being interruptible, stops between two requests
// once asked to (result PROGLOAD_INTERROMPU, which only the loader's entry
// with a stop question gives).
class CTransfert : public platform::Travail {
public:
    std::unique_ptr<SImageProgramme> image;  // written or compared: a copy; read: the program read
    std::vector<uint8_t> donnees;            // the compile record, business-function table or firmware
    std::array<uint8_t, 128> entete{};       // a read's copy of the program header
    std::unique_ptr<SDescModule> desc;       // the module's description, or null
};
using PTransfert = std::shared_ptr<CTransfert>;

class CDllDC46 : public CDllBase {
public:
    explicit CDllDC46(CDllEnsemble* ensemble = nullptr) : m_pEnsemble(ensemble) {}

    bool Load(const std::string& path) override;
    void Unload() override;
    // Command 0 on the FBD simulator path, without the lock (start-up only);
    // 11 is a success that keeps no version.
    bool ReadVersion(SDllVersion* version) override;
    virtual int ShowError(uint32_t code, uint32_t detailId);
    // After a command on the target answered code: the system's reason
    // (an errno) when the link failed because its port cannot be opened,
    // else 0. It opens the port: call it where the command ran, off the
    // user-interface thread.
    int GetPortError(int32_t cible, int32_t code);
    // Tells the user why the port cannot be opened (GetPortError's reason),
    // apart from a line that does not answer.
    void ShowPortError(int erreur);

    // Each command method: *out receives the loader's code (after the 11
    // rule); true for the method's success codes. A method that needs the
    // module answers false without calling when module is null.
    bool GetEtatCible(int32_t cible, uint8_t* buffer, uint32_t* out, CDevQ2* module);
    bool GetIdentCible(int32_t cible, uint8_t* ident, uint32_t* out);
    bool GetProtectionCible(int32_t cible, uint8_t* buffer, uint32_t* out, CDevQ2* module);
    bool CheckPasswordCible(int32_t cible, uint8_t* motDePasse, uint32_t* out, CDevQ2* module);
    bool CompareProgramme(int32_t cible, uint8_t* buffer, SImageProgramme* image, uint32_t* out, CDevQ2* module);
    bool ReadProgramme(int32_t cible, uint8_t* buffer, SImageProgramme* image, uint8_t* copieEntete, uint32_t* out,
                       CDevQ2* module);
    bool CompareImage(int32_t cible, SImageProgramme* image, uint32_t* out, CDevQ2* module);
    bool EraseProgramme(int32_t cible, uint32_t* out, CDevQ2* module);
    bool WriteProgramme(int32_t cible, SImageProgramme* image, uint32_t* out, CDevQ2* module);
    bool BeginForcage(int32_t cible, uint32_t* out, CDevQ2* module);
    bool EndForcage(int32_t cible, uint32_t* out, CDevQ2* module);
    bool WriteForcage(int32_t cible, SForcage* forcage, uint32_t* out, CDevQ2* module);
    bool PressTouche(int32_t cible, uint8_t* touche, uint32_t* out);
    bool LoadFirmware(int32_t cible, const uint8_t* firmware, uint32_t* out, CDevQ2* module);
    bool RunCible(int32_t cible, uint32_t* out);
    bool RunCibleV2(int32_t cible, uint32_t* out);
    bool RunCibleV3(int32_t cible, uint32_t* out);
    bool StopCible(int32_t cible, uint32_t* out);
    bool ReadHorloge(int32_t cible, SHorlogeModule* horloge, uint32_t* out, CDevQ2* module);
    bool WriteHorloge(int32_t cible, SHorlogeModule* horloge, uint32_t* out, CDevQ2* module);
    bool ReadEntete(int32_t cible, SImageProgramme* record, uint32_t* out, CDevQ2* module);
    bool SetTempsSimu(int32_t cible, uint8_t pas, uint32_t* out);
    // buffer: byte 0 cycles per step, bytes 1-4 the acceleration factor, most
    // significant byte first.
    bool SetVitesseSimu(int32_t cible, uint8_t* buffer, uint32_t* out);
    // True when the target knows the module model (first byte 1); else 37105.
    bool CheckModeleCible(int32_t cible, uint32_t* out);
    bool SetLangue(int32_t cible, uint8_t langue, uint32_t* out);
    // True for 0 (active), 72 (present, not active) and 11; never shows.
    bool GetEtatLangue(int32_t cible, uint8_t langue, uint32_t* out);
    bool BeginSaisie(int32_t cible, uint32_t* out);
    bool EndSaisie(int32_t cible, uint32_t* out);
    bool ProbeCible(int32_t cible, uint8_t* buffer, uint32_t* out);
    bool ReadVersionBoot(int32_t cible, uint8_t* version3, uint32_t* out);
    bool WriteHeureEte(int32_t cible, SHorlogeModule* horloge, uint32_t* out, CDevQ2* module);
    bool WriteDerive(int32_t cible, SHorlogeModule* horloge, uint32_t* out, CDevQ2* module);
    // Command 10: the business functions in the module's slots; table gets
    // byte 0 their number, then from byte 2 one 6-byte entry each {16-bit
    // function number, first slot, version, release, slots}. Room for
    // 2 + 6 x the module's slots.
    bool ListMetiersCible(int32_t cible, uint8_t* table, uint32_t* out, CDevQ2* module);
    // Command 11: plans the placement of a program's business functions
    // (table: byte 0 their number, 7,944-byte entries from byte 4) in the
    // module's slots without touching them: 0 when the module's functions
    // can stay, 51 when every slot must be erased first. 50 (they do not
    // fit, the entries' flag bytes name those left out) is a failure.
    bool PlanMetiersCible(int32_t cible, uint8_t* table, uint32_t* out, CDevQ2* module);
    // Command 12: carries the plan out: the slots of functions the program
    // does not use are erased and the missing functions written.
    bool LoadMetiersCible(int32_t cible, uint8_t* table, uint32_t* out, CDevQ2* module);
    // Command 38: erases the slots of one function; argument byte 0 its
    // first slot, byte 1 their count.
    bool EraseMetierCible(int32_t cible, uint8_t* argument, uint32_t* out, CDevQ2* module);

    // STOP, then up to three state reads, sending STOP again while in RUN;
    // 37543 when the target is still in RUN after the third.
    bool StopCibleVerif(int32_t cible, uint32_t* out, CDevQ2* module);

    // The long transfers on a worker thread, each on its own copies: the
    // transfer record, or null (nothing started) when the entry is missing,
    // the module is null (all but the firmware load) or the thread could not
    // start. The worker stores the loader's code as the record's result,
    // then sets its end.
    PTransfert BeginWriteProgramme(int32_t cible, const SImageProgramme& image, CDevQ2* module);
    PTransfert BeginReadProgramme(int32_t cible, CDevQ2* module);
    // compil: the 76-byte compile record.
    PTransfert BeginCompareProgramme(int32_t cible, const uint8_t* compil, const SImageProgramme& image,
                                     CDevQ2* module);
    PTransfert BeginStartForcage(int32_t cible, CDevQ2* module);
    PTransfert BeginLoadMetiers(int32_t cible, std::vector<uint8_t> table, CDevQ2* module);
    // firmware: the raw block (u32 count, then the data).
    PTransfert BeginLoadFirmware(int32_t cible, std::vector<uint8_t> firmware, CDevQ2* module);

    // Called after a successful release of all forcing on a target when the
    // active document simulates a ladder program: it drops the forcing marks
    // of its blocks.
    using LiberationForcages = std::function<void()>;
    void SetLiberationForcages(LiberationForcages fn) { m_LiberationForcages = std::move(fn); }
    bool HasLiberationForcages() const { return static_cast<bool>(m_LiberationForcages); }

    // Fields of the identification record.
    static uint8_t GetCodeIdent(const uint8_t* ident, int composant);
    static const uint8_t* GetReferenceIdent(const uint8_t* ident, int composant);

private:
    bool Executer(SArgsChargeur& a, uint32_t* out, const SDescModule* desc, bool besoinModule,
                  std::initializer_list<int32_t> succes, int32_t valeurOnze = PROGLOAD_OK);
    int32_t Appeler(SArgsChargeur& a, const SDescModule* desc);
    // A command needing no module description and answering PROGLOAD_OK,
    // with its optional argument buffer.
    bool Commande(int32_t cible, int32_t commande, uint32_t* out, uint8_t* argument = nullptr);
    // A clock command: needs the module description.
    bool CommandeHorloge(int32_t cible, int32_t commande, SHorlogeModule* horloge, uint32_t* out, CDevQ2* module);
    // The transfers as the workers run them, on a description they own.
    bool CompareProgrammeDesc(int32_t cible, uint8_t* buffer, SImageProgramme* image, uint32_t* out,
                          const SDescModule* desc);
    bool ReadProgrammeDesc(int32_t cible, uint8_t* buffer, SImageProgramme* image, uint8_t* copieEntete, uint32_t* out,
                       const SDescModule* desc);
    bool WriteProgrammeDesc(int32_t cible, SImageProgramme* image, uint32_t* out, const SDescModule* desc);
    bool BeginForcageDesc(int32_t cible, uint32_t* out, const SDescModule* desc);
    bool LoadFirmwareDesc(int32_t cible, const uint8_t* firmware, uint32_t* out, const SDescModule* desc);
    bool LoadMetiersCibleDesc(int32_t cible, uint8_t* table, uint32_t* out, const SDescModule* desc);
    // Starts the worker of a transfer record; null when it could not start.
    PTransfert Demarrer(PTransfert transfert, CDevQ2* module, std::function<void(CTransfert&, uint32_t*)> travail);

    CDllEnsemble* m_pEnsemble;
    ProgLoadFn m_pEntree = nullptr;
    // The loader's entry with a stop question, for the transfers the user
    // may stop (a transfer record that is interruptible).
    ProgLoadArretableFn m_pEntreeArretable = nullptr;
    LiberationForcages m_LiberationForcages;
};

// The 11-byte version of a component of the identification record: for
// component 0 bytes 20-22, 50-52, 54-55, 59-61; for components 2 and 3 the
// hardware nibbles (bytes 84 or 99) at positions 0 and 2 and the software
// nibbles (bytes 83 or 98) at 6 and 7; all 0 for any other.
void GetVersionIdent(uint8_t* version, const uint8_t* ident, int composant);

#pragma once
// The user settings kept in the settings file "Infos.env": working folder,
// print set-up, communication set-up, main window placement, link colours,
// preferences, further language settings, refresh periods and simulation
// speed. Every setting has its built-in default, in force until the file is
// read. The file is written through the archive interface, so strings are
// bytes and a NUL, numbers little-endian and booleans one byte.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "WindowPlacement.h"
#include "platform/SerialPort.h"
#include "print/PrintInfo.h"

class CBaseBuffer;

// The document in use as the settings need it: its working mode (3 edition,
// 2 simulation, 1 supervision) and its program kind (1 ladder, 2 FBD).
struct SDocumentEnCours {
    int mode = 3;
    int kind = 0;
};
// The hook through which the settings learn about the document in use; the
// default answers that no document is open.
using FnDocumentEnCours = std::optional<SDocumentEnCours> (*)();
void SetDocumentEnCoursHook(FnDocumentEnCours hook);
std::optional<SDocumentEnCours> GetDocumentEnCours();
bool HasDocumentEnCoursHook();

// The simulation bar's switch that lets the cycles per step be changed.
extern bool g_bVitesseSimuActive;

class CAppSettings {
public:
    // The brand text and format version that open the file.
    static constexpr const char* kMarque = "ALDERVANE_Q2";
    static constexpr uint32_t kVersion = 4;
    // A modem configuration block longer than this is not a block the
    // communication dialog could have written.
    static constexpr uint32_t kModemBlocMax = 0x10000;
    // The longest working folder, modem name or telephone number, and serial
    // port name a file may give; a longer one keeps the setting in force.
    static constexpr size_t kDossierMax = 4096;
    static constexpr size_t kTexteMax = 255;
    static constexpr size_t kPortMax = platform::kSerialPortNameMax;

    CAppSettings();

    // Storing: writes the whole file and returns true. Loading: false, with
    // nothing changed, when the brand or the format version differ; else
    // the settings are read (ReadInfos) and true returned. Can throw
    // CBaseException: a reading that fails part-way keeps what it has read.
    bool SerializeInfos(CBaseBuffer& ar);
    // Reads everything after the brand, version and two reserved words. A
    // placement length other than 44 or a modem block longer than what is
    // left of the file throws CBaseException. A text longer than its setting
    // allows, a language past the ten languages, a refresh period of 0,
    // cycles per step of 0 or beyond 254 and an acceleration of 0 keep the
    // setting in force.
    void ReadInfos(CBaseBuffer& ar);

    // Keeps a copy of the modem configuration block (nothing when data is null).
    void SetModemBlock(const uint8_t* data, size_t length);

    // The refresh period of the document in use (ms): ladder simulation,
    // ladder supervision, FBD supervision, else the FBD simulation period.
    uint16_t GetModeSetting() const;
    // Stores value in the period selected the same way, in simulation or
    // supervision of a ladder or FBD program only.
    void SetModeSetting(uint16_t value);
    // Cycles per step of the document's kind; 255 when no document is open
    // or its kind is another.
    uint8_t GetKindSetting() const;
    // Stores it for a ladder or FBD document while g_bVitesseSimuActive.
    void SetKindSetting(uint8_t value);
    // The simulation speed as the simulators take it: the cycles per step,
    // then the acceleration factor, most significant byte first.
    std::array<uint8_t, 5> VitesseSimu() const;
    // Sends VitesseSimu() to the FBD simulator, then to the ladder simulator.
    void SendSimulationSpeed() const;

    std::string m_strDossierUtilisateur;
    CIhmPrintInfo m_PrintInfo;
    bool m_bModem = false;
    std::string m_strModem;
    std::string m_strTelephone;
    std::string m_strPort;
    std::vector<uint8_t> m_ModemBloc;
    std::optional<SWindowPlacement> m_Placement;
    bool m_bReserve = true;
    std::array<uint32_t, 8> m_CouleursLiens;
    bool m_bResultatsCompilation = false;
    uint32_t m_nLangue2 = 0;
    bool m_bLangue2 = true;
    uint32_t m_nLangue3 = 0;
    bool m_bLangue3 = true;
    bool m_bBienvenue = true;
    bool m_bSimuEnPause = false;
    // Refresh periods in ms: ladder simulation, FBD simulation, ladder
    // supervision, FBD supervision.
    uint16_t m_nPeriodeSimuLd = 100;
    uint16_t m_nPeriodeSimuFbd = 100;
    uint16_t m_nPeriodeSupervisionLd = 500;
    uint16_t m_nPeriodeSupervisionFbd = 300;
    uint16_t m_nCyclesLd = 10;
    uint16_t m_nCyclesFbd = 10;
    uint32_t m_nAcceleration = 1;
    bool m_bAffichePeriode = false;

private:
    uint16_t* PeriodeSelectionnee(const SDocumentEnCours& doc);
};

// The application's settings, one for the whole run.
CAppSettings& AppSettings();

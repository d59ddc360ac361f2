#pragma once
// The modem panel of the program: the small dialogs that declare a Hayes
// modem (its name, serial port and initialisation string) and edit the
// settings of its calls (speed, time-outs, data format).
#include "core/ModemLignes.h"

class QWidget;

class CIhmModemPanneau : public IModemPanneau {
public:
    // Object names of the fields, for whoever fills the dialogs.
    static constexpr const char* kNom = "nom";
    static constexpr const char* kPort = "port";
    static constexpr const char* kInit = "init";
    static constexpr const char* kVitesse = "vitesse";
    static constexpr const char* kConnexion = "connexion";
    static constexpr const char* kGarde = "garde";
    static constexpr const char* kCommande = "commande";
    static constexpr const char* kFormat = "format";

    // A declared modem needs a name and a port; the same name replaces the
    // modem declared before under it. The modems declared are kept in the
    // profile, as the system keeps the modems installed on it.
    bool AjouterModem() override;
    bool EditerConfiguration(const SModemDeclare& modem, SModemConfig& config) override;

    // The modems kept in the profile are declared again, at start-up; an
    // entry without a name or with no port, or a port name too long for a
    // port, is left out.
    static void LireModems();
};

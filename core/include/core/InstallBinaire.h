#pragma once
// Installation of module-software images delivered in "Q2dc27New/" beside
// the program: checked against the running version, confirmed by the user,
// then put in the place of "Q2dc27/".
#include "core/InstallBase.h"

inline constexpr const char* INSTALL_DOSSIER_BINAIRES_NOUVEAU = "Q2dc27New";
inline constexpr const char* INSTALL_DOSSIER_BINAIRES_ANCIEN = "Q2dc27Old";
inline constexpr const char* INSTALL_MOTIF_BINAIRES = "Q2dc27_*.bq2";

class CDevInstallBinaire : public CBaseInstall {
public:
    CDevInstallBinaire();
    ~CDevInstallBinaire() override;

    // 1 when new images wait; an empty update folder is removed (0). First
    // completes or undoes a replacement of the image folder that an earlier
    // run left unfinished.
    static int IsPending();

    // Reads version bytes C (major) and D (minor) of every new image
    // ("Q2dc27_*.bq2"); lists those the running version cannot use (37181,
    // titled 37177) and those with extended features (37176, titled 37178),
    // each list followed by 37175; then replaces the image folder. The
    // variant follows the catalogue installer's outcome: when the catalogue
    // delivered with the images was not installed, 37175 is asked even when
    // no list was shown. An update folder without any image, a refusal or a
    // failure shows 37171 and deletes the update folder, leaving the current
    // images as they were. 1 when installed.
    int Install(bool catalogueInstalle);
};

// The start-up step of pending updates: a waiting catalogue is announced
// (38123) and installed; then, only in that case, waiting images are
// announced (38124) and installed in the variant the catalogue's outcome
// selects. langue is the language of the catalogue texts.
void InstallPendingUpdates(unsigned langue);

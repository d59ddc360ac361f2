#pragma once
// Installation of a module catalogue delivered in "Q2CtlgNew/" beside the
// program: checked against the running version, confirmed by the user, then
// put in the place of "Q2Ctlg/".
#include "core/InstallBase.h"

inline constexpr const char* INSTALL_DOSSIER_CATALOGUE_NOUVEAU = "Q2CtlgNew";
inline constexpr const char* INSTALL_DOSSIER_CATALOGUE_ANCIEN = "Q2CtlgOld";

class CDevInstallCatalogue : public CBaseInstall {
public:
    CDevInstallCatalogue();
    ~CDevInstallCatalogue() override;

    // 1 when a new catalogue waits; an empty update folder is removed (0).
    // First completes or undoes a replacement of the catalogue folder that
    // an earlier run left unfinished.
    static int IsPending();

    // Reads the new catalogue (37166 when it is of a newer kind, 38051 for
    // any other reading error), lists its base modules whose module-software
    // version cannot be used (37172) or brings extended features (37173),
    // each list followed by 37175, asks 37174, and replaces the catalogue
    // folder. A refusal or a failure shows 37171 and deletes the update
    // folder, leaving the current catalogue as it was. 1 when installed.
    int Install();
    // Set once the new catalogue is in place.
    bool IsInstalled() const { return m_bInstalle; }

    // Language number of the texts file read with the new catalogue.
    void SetLangue(unsigned langue) { m_nLangue = langue; }

private:
    bool m_bInstalle = false;
    unsigned m_nLangue = 0;
};

#pragma once
// Installs what the bars rely on: the document in use as the settings of
// the simulation bar see it (its mode and program kind), and whether the
// simulated module is stopped for the buttons of the function bars.
void InstallerBarres();

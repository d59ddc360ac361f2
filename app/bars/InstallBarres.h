#pragma once
// Installs what the bars rely on: the document in use as the settings of
// the simulation bar see it (its mode and program kind).
void InstallerBarres();

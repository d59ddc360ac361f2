#pragma once
// Installs the views and frames of the project documents (FBD and ladder
// sheets, front panel, supervision, side views) into the document templates.
void InstallerVues();
// Whether the FBD sheets made from now on paint their occupancy mask (the
// cells that drops and links find taken) over their objects: a diagnosis.
void AfficherMasques(bool afficher);

#pragma once
// Installs the views and frames of the project documents (FBD and ladder
// sheets, front panel, supervision, side views) into the document templates.
void InstallerVues();

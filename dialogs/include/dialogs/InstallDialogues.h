#pragma once
// Installs the dialogs that the models and documents open through their
// services: the block parameter sheet and the dialogs of the workshop.
void InstallerDialogues();
// The compile and transfer commands of the main frame and their dialogs.
void InstallTransfert();
// The module commands: clock, communication set-up and diagnostics.
void InstallModule();
// The preferences and About commands and the default link colours.
void InstallPreferences();

#pragma once
// The program's composition root: every service, hook and callback that the
// models, documents, views and dialogs call is installed here, in one place,
// with its real implementation, before the application object starts.
struct SAppHooks;

// Installs the services of every part of the program and fills the
// application object's start-up hooks.
void InstallerProgramme(SAppHooks& hooks);

// The application's names (organisation, program, title), before anything
// reads the profile.
void NommerApplication();

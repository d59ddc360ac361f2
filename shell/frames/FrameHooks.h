#pragma once
// Plugs the main frame and the document templates into the start-up of the
// application object.
struct SAppHooks;

// Sets the hooks that add the templates, make the main frame (its MDI area
// then holds the documents' frames) and set it up for its first run.
void InstallerHooksCadre(SAppHooks& hooks);

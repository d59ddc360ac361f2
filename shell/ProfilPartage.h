#pragma once
// The profile kept in memory, written to its file by a thread of its own
// (Language.h's OpenProfile is its face): the window never waits for the
// disk when a value changes.
#include <QSettings>

#include <functional>
#include <memory>

// The profile read once and kept, at its root group; `ouvrir` makes it the
// first time. While a handle is out, a second one is the same profile at its
// root group; the first one's group comes back when the second is released
// (handles are released in the reverse order of their taking).
QSettings* ProfilPartage(const std::function<std::unique_ptr<QSettings>()>& ouvrir);
// Waits until the file holds the profile's values, and lets the profile go:
// the next handle reads its file again.
void OublierProfil();

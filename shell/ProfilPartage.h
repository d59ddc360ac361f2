#pragma once
// The profile kept in memory, written to its file by a thread of its own
// (Language.h's OpenProfile is its face): the window never waits for the
// disk when a value changes.
#include <QSettings>

#include <functional>
#include <memory>

// The profile read once and kept, at its root group; `ouvrir` makes it the
// first time. While a handle is out, a second one gets a profile of its own
// on the same file (it sees the same values and writes them when released).
QSettings* ProfilPartage(const std::function<std::unique_ptr<QSettings>()>& ouvrir);
// Waits until the file holds the profile's values, and lets the profile go:
// the next handle reads its file again.
void OublierProfil();

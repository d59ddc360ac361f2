#pragma once
// The user-interface language: the system's, replaced by the profile value
// "Lang"; the names of the ten language numbers; the texts of the signal
// types. Language numbers: 0 French, 1 English, 2 German, 3 Spanish,
// 4 Italian, 5 Portuguese, 6 to 9 further languages whose text file
// "Lang_<n>.ini" is installed beside the program.
#include <memory>
#include <string>

class QSettings;

enum : unsigned { kNombreLangues = 10 };

// The profile of the current user (organisation "Aldervane", application
// "Quarnware2"), its values under the group "2.0". SetProfileFile points it at
// an INI file of the caller's (tests); an empty text returns to the user's.
//
// The profile is read once and kept: a value set is read back at once, and
// the file is written on a thread of its own, so that the window never waits
// for the disk (a write ends with the file flushed to it). The handle
// returned goes back to the group "2.0" when released. `sync()` on it writes
// the file at once, on the calling thread, and gives its status.
struct SFinProfil {
    void operator()(QSettings* profil) const;
};
using ProfilPtr = std::unique_ptr<QSettings, SFinProfil>;
ProfilPtr OpenProfile();
void SetProfileFile(std::string path);
// Waits until the profile's values are in its file (at the program's end).
void EnregistrerProfil();

// The language number of the system's user-interface language.
unsigned LangueSysteme();
// The current user-interface language, the system's until the profile is read.
unsigned GetLangue();
void SetLangue(unsigned langue);
// The language the program shows everything in: its texts, the function and
// pin names, the module texts, on screen and on paper. The current language
// when its text file is there, else French, whose texts are the program's
// own.
unsigned GetLangueTextes();

// bWrite false: the current language becomes the system's, then the profile
// value "Lang" read as "%u" when it is a language number; the two further
// language settings take that number, or 1 for a further language (6 and
// more); the language file of the number is set. Returns true.
// bWrite true: writes langue as "Lang"; false, after message 37117, when the
// profile cannot be written.
bool LoadLanguageSetting(bool bWrite, unsigned langue = 0);

// Fills the language-name table: the current language's names of languages
// 0 to 9, except a further language whose text file is installed, which
// gives its own name when its file has one.
void RemplirNomsLangues();
// The display name of language n (0 to 9); empty for another number.
std::string GetLanguageName(unsigned n);

// Fills the signal-type names (indexed by pin type code) and the step and
// state texts from the language texts.
void RemplirNomsTypesSignaux();
// The name of a pin type code; empty for a code without one.
std::string GetNomTypeSignal(unsigned type);
// "Etape active", "ON" and "OFF" in the current language.
std::string GetTexteEtapeActive();
std::string GetTexteOn();
std::string GetTexteOff();

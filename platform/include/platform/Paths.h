#pragma once
// Paths of the program's files. Names are native file-system names (UTF-8
// bytes on Linux); a name read from a Windows-1252 file is converted with
// Cp1252ToUtf8 first. Folders the program hands out end with '/'.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// a and b joined by exactly one '/'; an empty side gives the other one.
std::string JoinPath(std::string_view a, std::string_view b);

// path with every component that does not exist under its exact name
// replaced by an entry of the same folder whose name differs only in ASCII
// case (the first in name order when several do). Components that exist as
// written are kept, and so is the rest of the path from the first component
// found under no spelling. Nothing is upper-cased.
std::string ResolvePath(std::string_view path);

// True when path, resolved as above, names an existing regular file.
bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);

// The folder holding the running program (the folder of /proc/self/exe),
// ending with '/'. SetProgramFolder overrides it (tests); an empty text
// returns to the real one.
std::string ProgramFolder();
void SetProgramFolder(std::string folder);

// Where the user's files live: the program folder when it is writable, else
// $XDG_CONFIG_HOME/Quarnware2/ ($HOME/.config when the variable is unset),
// created on demand. Ends with '/'.
std::string UserFolder();

// File-name pattern matching as the file searches use it: '*' matches any
// run of characters (none included), '?' exactly one, everything else
// itself without regard to ASCII case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

// The entries of folder (resolved as above) whose names match pattern, in
// name order, without "." and "..". An unreadable folder gives none.
std::vector<FolderEntry> FindFiles(std::string_view folder, std::string_view pattern);

} // namespace platform

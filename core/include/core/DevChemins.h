#pragma once
// Paths of the catalogue and module-software files: the program folder,
// joining, case-insensitive look-up of a name that does not exist as written,
// and listing the files of a folder that match a wild-card pattern.
#include <string>
#include <vector>

// The program folder, ending with '/'; SetDevProgramFolder overrides it
// (tests), an empty text returns to the real one.
std::string DevProgramFolder();
void SetDevProgramFolder(std::string folder);
std::string DevJoinPath(const std::string& a, const std::string& b);
std::string DevResolvePath(const std::string& path);
// Names (not paths) of the regular files of folder matching pattern ('*', '?'),
// in name order.
std::vector<std::string> DevFindFiles(const std::string& folder, const std::string& pattern);

/*
 * Passes folder and path calls straight to the platform layer, so callers need just this header.
 * DevFindFiles is the one that filters: it drops subfolders and returns the entries' names in the
 * order the platform listed them.
 */
#include "core/DevChemins.h"

#include "platform/Paths.h"

std::string DevProgramFolder()
{
    return platform::ProgramFolder();
}

void SetDevProgramFolder(std::string folder)
{
    platform::SetProgramFolder(std::move(folder));
}

std::string DevJoinPath(const std::string& a, const std::string& b)
{
    return platform::JoinPath(a, b);
}

std::string DevResolvePath(const std::string& path)
{
    return platform::ResolvePath(path);
}

std::vector<std::string> DevFindFiles(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> names;
    for (const platform::FolderEntry& entry : platform::FindFiles(folder, pattern)) {
        if (!entry.isFolder) {
            names.push_back(entry.name);
        }
    }
    return names;
}

/*
 * Finds files and folders for callers whose names may differ in case from those on disk. Paths are
 * resolved one component at a time against sorted directory listings, and the existence tests and
 * the wildcard search work on the resolved path. The program folder, which can be overridden under
 * a mutex, also serves as the user folder when it is writable. Folders handed out by these
 * functions end in '/', so a file name can be appended directly.
 */
#include "platform/Paths.h"

#include "platform/Text.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <unistd.h>

#include <filesystem>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::mutex g_folderMutex;
std::string g_programFolderOverride;

// An empty folder stays empty: adding a slash would turn "current folder" into the root.
std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// Sorting makes the choice among names that differ only in case independent of the order the file
// system lists them in. A folder that cannot be read gives no names.
std::vector<std::string> SortedNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    // The link itself is looked at first, so a symbolic link whose target is missing still counts
    // as present.
    return fs::exists(fs::symlink_status(path, ec)) || fs::exists(path, ec);
}

} // namespace

std::string JoinPath(std::string_view a, std::string_view b)
{
    if (a.empty())
        return std::string(b);
    if (b.empty())
        return std::string(a);
    std::string out(a);
    // Leading slashes of b are dropped, so b is always taken as relative to a: "/data/" and "//x"
    // give "/data/x".
    while (!b.empty() && b.front() == '/')
        b.remove_prefix(1);
    if (out.back() != '/')
        out += '/';
    out += b;
    return out;
}

// An exact name wins over one that differs in case. With only "/data/file.txt" on disk,
// "/Data/FILE.TXT" becomes "/data/file.txt". From the first component not found, the rest is
// returned as written, so the path can still be used to create something.
std::string ResolvePath(std::string_view path)
{
    std::string done;
    size_t pos = 0;
    if (!path.empty() && path.front() == '/') {
        done = "/";
        pos = 1;
    }
    while (pos < path.size()) {
        const size_t partStart = pos;
        size_t slash = path.find('/', pos);
        if (slash == std::string_view::npos)
            slash = path.size();
        const std::string_view part = path.substr(pos, slash - pos);
        const bool trailing = slash < path.size();
        pos = slash + 1;
        if (part.empty()) // a doubled '/'
            continue;
        std::string candidate = done + std::string(part);
        if (part != "." && part != ".." && !Exists(candidate)) {
            bool found = false;
            for (const std::string& name : SortedNames(done)) {
                if (EqualsNoCase(name, part)) {
                    candidate = done + name;
                    found = true;
                    break;
                }
            }
            // Nothing further can exist below a missing component.
            if (!found)
                return done + std::string(path.substr(partStart));
        }
        done = candidate;
        // The slash is kept only where the input had one, and done needs it before the next
        // component is appended.
        if (trailing)
            done += '/';
    }
    return done;
}

bool FileExists(std::string_view path)
{
    std::error_code ec;
    return fs::is_regular_file(ResolvePath(path), ec);
}

bool FolderExists(std::string_view path)
{
    std::error_code ec;
    return fs::is_directory(ResolvePath(path), ec);
}

// The override wins if it is not empty; otherwise the folder comes from the link to the running
// executable. Empty when that link cannot be read.
std::string ProgramFolder()
{
    {
        std::lock_guard lock(g_folderMutex);
        if (!g_programFolderOverride.empty())
            return g_programFolderOverride;
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return WithSlash(exe.parent_path().string());
}

// An empty folder removes the override, because WithSlash leaves it empty.
void SetProgramFolder(std::string folder)
{
    std::lock_guard lock(g_folderMutex);
    g_programFolderOverride = WithSlash(std::move(folder));
}

std::string UserFolder()
{
    const std::string program = ProgramFolder();
    if (!program.empty() && ::access(program.c_str(), W_OK) == 0)
        return program;
    std::string base;
    // A relative XDG_CONFIG_HOME is ignored, as its meaning would change with the current folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = JoinPath(home, ".config");
    else
        base = "/tmp";
    const std::string folder = WithSlash(JoinPath(base, "Quarnware2"));
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

// Compares the whole name, ignoring ASCII case. A dot is an ordinary character, so "*.*" does not
// match "readme".
bool WildcardMatch(std::string_view pattern, std::string_view name)
{
    // Greedy matching with one back-tracking point: the last '*' seen.
    size_t p = 0;
    size_t n = 0;
    size_t starP = std::string_view::npos;
    size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // Let the last '*' take one more character and retry. For "*ab" and "aab", the 'b'
            // fails at the second 'a'; matching restarts at n = 1 and succeeds. Earlier stars need
            // no retry.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Names come back in byte order and without their folder. A missing folder gives an empty list.
std::vector<FolderEntry> FindFiles(std::string_view folder, std::string_view pattern)
{
    const std::string resolved = WithSlash(ResolvePath(folder));
    std::vector<FolderEntry> found;
    for (const std::string& name : SortedNames(resolved)) {
        if (!WildcardMatch(pattern, name))
            continue;
        std::error_code ec;
        found.push_back({name, fs::is_directory(resolved + name, ec)});
    }
    return found;
}

} // namespace platform

#include "core/DevChemins.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool Match(const char* p, const char* n)
{
    for (; *p; ++p, ++n) {
        if (*p == '*') {
            for (const char* k = n;; ++k) {
                if (Match(p + 1, k)) {
                    return true;
                }
                if (!*k) {
                    return false;
                }
            }
        }
        if (!*n || (*p != '?' && Lower(*p) != Lower(*n))) {
            return false;
        }
    }
    return !*n;
}

} // namespace

namespace {
std::string& ProgramFolderOverride()
{
    static std::string folder;
    return folder;
}
} // namespace

void SetDevProgramFolder(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    ProgramFolderOverride() = std::move(folder);
}

std::string DevProgramFolder()
{
    if (!ProgramFolderOverride().empty()) {
        return ProgramFolderOverride();
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return "./";
    }
    return exe.parent_path().string() + "/";
}

std::string DevJoinPath(const std::string& a, const std::string& b)
{
    if (a.empty()) return b;
    if (b.empty()) return a;
    std::string left = a;
    while (!left.empty() && left.back() == '/') left.pop_back();
    size_t start = b.find_first_not_of('/');
    return left + "/" + (start == std::string::npos ? std::string() : b.substr(start));
}

std::string DevResolvePath(const std::string& path)
{
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec)) {
        return path;
    }
    fs::path input(path);
    fs::path current = input.is_absolute() ? fs::path("/") : fs::path();
    bool lost = false;
    for (const fs::path& part : input.relative_path()) {
        fs::path candidate = current / part;
        if (lost || fs::exists(candidate, ec)) {
            current = candidate;
            continue;
        }
        std::vector<std::string> matches;
        fs::path folder = current.empty() ? fs::path(".") : current;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            std::string name = entry.path().filename().string();
            if (EqualNoCase(name, part.string())) {
                matches.push_back(name);
            }
        }
        if (matches.empty()) {
            lost = true;
            current = candidate;
            continue;
        }
        std::sort(matches.begin(), matches.end());
        current /= matches.front();
    }
    return current.string();
}

std::vector<std::string> DevFindFiles(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(DevResolvePath(folder), ec)) {
        if (!entry.is_regular_file(ec)) {
            continue;
        }
        std::string name = entry.path().filename().string();
        if (Match(pattern.c_str(), name.c_str())) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

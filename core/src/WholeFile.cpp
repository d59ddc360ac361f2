// Whole files read and replaced in one go, by a worker: plain system calls
// on plain bytes, touching no object of the object table.
#include "core/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

namespace {
// Reads go to the file in pieces of this size.
constexpr size_t kBufferSize = 64 * 1024;
} // namespace

int ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, size_t max)
{
    bytes.clear();
    int err = 0;
    int fd = -1;
    // A pipe would hold the open until a writer comes.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    err = fd < 0 ? errno : 0;
    struct stat st {};
    if (err == 0 && ::fstat(fd, &st) != 0) {
        err = errno;
    }
    if (err == 0 && !S_ISREG(st.st_mode)) {
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    if (err == 0) {
        bytes.resize(std::min(static_cast<size_t>(st.st_size), max));
        size_t lus = 0;
        // A file that grows meanwhile is read to its end.
        for (;;) {
            if (lus == max) {
                break;
            }
            if (lus == bytes.size()) {
                bytes.resize(std::min(lus + kBufferSize, max));
            }
            const ssize_t n = ::read(fd, bytes.data() + lus, bytes.size() - lus);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                err = errno;
                break;
            }
            if (n == 0) {
                break;
            }
            lus += static_cast<size_t>(n);
        }
        bytes.resize(lus);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    if (err != 0) {
        bytes.clear();
    }
    return err;
}

namespace {

// The file a path finally names: symbolic links followed one after the
// other (a relative target is taken from the link's folder), up to the
// system's own limit. A missing last name ends the walk: it is the file a
// save makes.
int CheminFinal(const std::string& path, std::string& cible)
{
    cible = path;
    for (int sauts = 0; sauts < 40; ++sauts) {
        struct stat st {};
        if (::lstat(cible.c_str(), &st) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(st.st_mode)) {
            return 0;
        }
        std::vector<char> lien(PATH_MAX + 1);
        const ssize_t n = ::readlink(cible.c_str(), lien.data(), lien.size() - 1);
        if (n < 0) {
            return errno;
        }
        std::string suite(lien.data(), static_cast<size_t>(n));
        if (suite.empty()) {
            return ENOENT;
        }
        if (suite.front() != '/') {
            const size_t slash = cible.find_last_of('/');
            suite = (slash == std::string::npos ? std::string() : cible.substr(0, slash + 1)) + suite;
        }
        cible = std::move(suite);
    }
    return ELOOP;
}

int EcrireTout(int fd, const std::vector<uint8_t>& bytes)
{
    size_t ecrits = 0;
    while (ecrits < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + ecrits, bytes.size() - ecrits);
        if (n > 0) {
            ecrits += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            return errno;
        } else if (n == 0) {
            return EIO;
        }
    }
    return 0;
}

} // namespace

int ReplaceFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string cible;
    if (const int err = CheminFinal(path, cible); err != 0) {
        return err;
    }
    struct stat ancien {};
    const bool existe = ::stat(cible.c_str(), &ancien) == 0;
    if (!existe && errno != ENOENT) {
        return errno;
    }
    mode_t droits = 0;
    if (existe) {
        if (S_ISDIR(ancien.st_mode)) {
            return EISDIR;
        }
        if (!S_ISREG(ancien.st_mode)) {
            return EINVAL;
        }
        // The superuser may write any file: a file without a write bit is
        // still one its owner made read-only.
        if ((ancien.st_mode & 0222) == 0 || ::access(cible.c_str(), W_OK) != 0) {
            return EACCES;
        }
        if (ancien.st_nlink > 1) {
            return EMLINK;
        }
        droits = ancien.st_mode & 07777;
    } else {
        const mode_t masque = ::umask(0);
        ::umask(masque);
        droits = 0666 & ~masque;
    }
    std::string modele = cible + ".XXXXXX";
    std::vector<char> nom(modele.begin(), modele.end());
    nom.push_back('\0');
    const int fd = ::mkstemp(nom.data());
    if (fd < 0) {
        return errno;
    }
    const std::string temporaire(nom.data());
    int err = EcrireTout(fd, bytes);
    if (err == 0 && existe && ::fchown(fd, ancien.st_uid, ancien.st_gid) != 0) {
        // The owner is kept where the system allows it (the superuser saving
        // another's file); the group where the user belongs to it, so that
        // a file shared through a group stays shared after a save.
        [[maybe_unused]] const int groupe = ::fchown(fd, static_cast<uid_t>(-1), ancien.st_gid);
    }
    // mkstemp makes the file private.
    if (err == 0 && ::fchmod(fd, droits) != 0) {
        err = errno;
    }
    if (err == 0 && ::fsync(fd) != 0) {
        err = errno;
    }
    if (::close(fd) != 0 && err == 0) {
        err = errno;
    }
    if (err == 0 && std::rename(temporaire.c_str(), cible.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        std::remove(temporaire.c_str());
    }
    return err;
}


#pragma once
// Whole files read and replaced in one go. Each returns 0 or the errno of
// the failure, and makes no object of the object table: a worker may run
// them while the user-interface thread makes and drops archives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The regular file at path into bytes (at most max of them: the start of
// the file, for a reader of its header). A pipe would hold the open until a
// writer comes: only a regular file is read, a folder refused with EISDIR,
// a device or a pipe with EINVAL, without waiting on it. Bytes are empty
// after a failure.
int ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, size_t max = SIZE_MAX);

// Replaces the file that path finally names (a symbolic link is followed
// to its target, which is the file replaced; the link stays) by bytes: they
// are written into a temporary file beside it, synced, given the old file's
// mode (and owner, where allowed), then renamed over it, so that a failure
// leaves the previous file as it was. Refused without touching anything: a
// file that may not be written (no write permission bit, whoever runs the
// program, or one the user lacks) with EACCES; a folder with EISDIR; a
// device or a pipe with EINVAL; a file that has other names (hard links),
// which a new file would part from them, with EMLINK.
int ReplaceFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

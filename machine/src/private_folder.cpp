// SPDX-License-Identifier: MIT
#include "machine/private_folder.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace numvane {

namespace {

// Only the nine rwx bits count; setuid, setgid and sticky are masked out, so they neither fail a
// check nor show in a message.
constexpr mode_t PermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

// Three bits per digit, most significant first, with no leading zero: 0755 gives "755". Mode 0
// gives "0", because the loop runs at least once.
std::string OctalText(mode_t Mode) {
    std::string Text;
    do {
        Text.insert(Text.begin(), static_cast<char>('0' + (Mode & 7U)));
        Mode >>= 3U;
    } while (Mode != 0);
    return Text;
}

} // namespace

std::string FolderProblem(const std::string& Path, const struct stat& Status, uid_t Uid, TFolderRule Rule) {
    // This test comes first: with an lstat result, a link is reported as a link, not as whatever
    // it points at.
    if (S_ISLNK(Status.st_mode)) {
        return Path + " is a symbolic link";
    }
    if (!S_ISDIR(Status.st_mode)) {
        return Path + " is not a directory";
    }
    if (Status.st_uid != Uid) {
        return Path + " belongs to another user";
    }
    const mode_t Mode = Status.st_mode & PermissionBits;
    switch (Rule) {
    case TFolderRule::Own:
        break;
    case TFolderRule::NotShared:
        // Only the write bits count here: 0755 passes, 0775 fails.
        if ((Mode & (S_IWGRP | S_IWOTH)) != 0) {
            return Path + " is open to other users";
        }
        break;
    case TFolderRule::Private:
        // Any group or other bit gives the "open" text, so 0750 fails here before the exact-mode
        // test.
        if ((Mode & (S_IRWXG | S_IRWXO)) != 0) {
            return Path + " is open to other users";
        }
        // Group and other bits are clear by now, so this catches owner bits short of rwx: 0500
        // gives "has mode 500, not 0700".
        if (Mode != S_IRWXU) {
            return Path + " has mode " + OctalText(Mode) + ", not 0700";
        }
        break;
    }
    return {};
}

std::string FolderProblem(const std::string& Path, uid_t Uid, TFolderRule Rule) {
    struct stat Status {};
    // lstat does not follow a symbolic link, so a link at Path is judged as itself and refused.
    if (::lstat(Path.c_str(), &Status) != 0) {
        std::array<char, 256> Buffer{};
        // The GNU strerror_r returns the text, which need not be in Buffer.
        return Path + ": " + ::strerror_r(errno, Buffer.data(), Buffer.size());
    }
    return FolderProblem(Path, Status, Uid, Rule);
}

// The owner's bits are not checked, so 0400 and 0700 pass; any group or other bit fails, and 0644
// gives "has mode 644, not 600".
std::string PrivateFileProblem(const std::string& Path, const struct stat& Status, uid_t Uid) {
    if (!S_ISREG(Status.st_mode)) {
        return Path + " is not a regular file";
    }
    if (Status.st_uid != Uid) {
        return Path + " belongs to another user";
    }
    const mode_t Mode = Status.st_mode & PermissionBits;
    if ((Mode & (S_IRWXG | S_IRWXO)) != 0) {
        return Path + " has mode " + OctalText(Mode) + ", not 600";
    }
    return {};
}

} // namespace numvane

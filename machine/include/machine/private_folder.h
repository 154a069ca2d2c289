// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace numvane {

// How strictly a folder that holds the user's own files is checked. Every rule wants a real directory
// (not a symbolic link) that belongs to the user.
enum class TFolderRule : std::uint8_t {
    Own,       // nothing more
    NotShared, // and no other user may write in it (group and others without write permission)
    Private,   // and it is exactly 0700 (the single-instance lock folder)
};

// Why the folder at Path, as Status describes it (from lstat, or fstat of a descriptor opened with
// O_NOFOLLOW), is unfit under Rule for a folder of Uid's; empty when it is fit. The texts name Path:
// "… is a symbolic link", "… is not a directory", "… belongs to another user", "… is open to other
// users", "… has mode 755, not 0700".
std::string FolderProblem(const std::string& Path, const struct stat& Status, uid_t Uid, TFolderRule Rule);
// The same for the folder at Path as lstat finds it (links not followed); a failed lstat is the problem.
std::string FolderProblem(const std::string& Path, uid_t Uid, TFolderRule Rule);

// Why the file at Path, as Status describes it, is unfit to hold Uid's private data: not a regular file
// ("… is not a regular file"), another user's ("… belongs to another user"), or open to others
// ("… has mode 644, not 600"). Empty when it is fit.
std::string PrivateFileProblem(const std::string& Path, const struct stat& Status, uid_t Uid);

} // namespace numvane

#pragma once

#include "platform/program_files.h"

namespace nq {

// The program's files on Linux: the user's under the XDG folders, the factory
// dictionary beside the program in a build, else where it was installed. Every
// program of the package (the desktop program, the input-method engines) finds the
// same ones. Throws as the XDG folders do when there is no home folder.
ProgramFiles XdgProgramFiles();

}  // namespace nq

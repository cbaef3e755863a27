// The exit codes of pelomir-convert, for scripts in game builds.
// Nothing else lives here.
#pragma once

namespace cli {

enum ExitCode : int {
  kExitSuccess = 0,   // written as asked, or help or version shown
  kExitFailed = 1,    // the input was refused or a file could not be read or written
  kExitBadUsage = 2,  // the command line was wrong; nothing was read (or, for a part that
                      // starts past its sound's end, only that sound's header)
};

}  // namespace cli

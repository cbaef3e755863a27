// What main needs of the system beyond standard C++: the arguments as UTF-8 and standard
// output and error as plain bytes. On POSIX both already are; on Windows the arguments
// are read again as UTF-16 (the narrow ones are in the ANSI code page, which cannot spell
// every file name) and the streams lose their text mode (no CRLF in a .bin on stdout, no
// other code page on the console).
#pragma once

#include <string>
#include <vector>

namespace cli {

// argv as UTF-8, argv[0] included.
std::vector<std::string> Utf8Arguments(int argc, char** argv);
// Standard output and error write bytes as given, and a console shows them as UTF-8.
void UseByteStandardStreams();

}  // namespace cli

/*
 * Copies argv unchanged and leaves both standard streams as they are.
 */
#include "cli/process_environment.h"

namespace cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

void UseByteStandardStreams() {}

}  // namespace cli

// Windows: a DLL's references are bound to the DLL they name, so no mpg123_new of the
// program can stand in front of libmpg123's. The Windows libsndfile-1.dll has libmpg123
// inside, built without its console messages and linked with a wrapper that sets the same
// quiet flag on every handle (scripts/windows-deps.sh, scripts/windows/quiet_mpg123.c).
#include "exact/quiet_mpeg_decoder.h"

namespace exact::codecs {

void KeepMpegDecoderQuiet() {}

}  // namespace exact::codecs

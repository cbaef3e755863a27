// Windows: no mpg123_length of the program can stand in front of libmpg123's (see
// quiet_mpeg_decoder_windows.cpp). The Windows libsndfile-1.dll is linked with a wrapper
// that counts the frames of a stream without a length tag in the same way
// (scripts/windows-deps.sh, scripts/windows/quiet_mpg123.c).
#include "exact/mpeg_length.h"

namespace exact::codecs {

void KeepMpegLengthCounted() {}

}  // namespace exact::codecs

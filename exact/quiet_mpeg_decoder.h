// libmpg123, which libsndfile decodes MP3 with, prints its notes on damaged frames
// ("Note: Illegal Audio-MPEG-Header ...") straight to standard error, and libsndfile turns
// on no switch against it. This program's own mpg123_new stands in front of libmpg123's
// (the executable's exported symbols come first when libsndfile's references are bound)
// and sets libmpg123's own quiet flag on every handle. Damage is still told: libsndfile
// reports it and the exact path words it.
#pragma once

namespace exact::codecs {

// Does nothing; calling it keeps this file's mpg123_new in the program, which nothing
// else names (the linker would leave it out of a static library's users).
void KeepMpegDecoderQuiet();

}  // namespace exact::codecs

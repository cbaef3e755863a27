// libsndfile takes an MP3's length from mpg123_length once, at the open, and never reads
// past it. Without a length tag (a Xing/Info frame from LAME) that length is only libmpg123's
// guess from the first frame's bit rate, which for a variable bit rate may be far too long
// or too short (the sound's end would then be cut). This program's own mpg123_length stands
// in front of libmpg123's (as the quiet mpg123_new does) and, when the stream has no such
// tag, lets libmpg123 count the frames first (mpg123_scan: their headers are read, nothing
// is decoded), so the length libsndfile declares and reads is the stream's.
#pragma once

namespace exact::codecs {

// Does nothing; calling it keeps this file's mpg123_length in the program.
void KeepMpegLengthCounted();

}  // namespace exact::codecs

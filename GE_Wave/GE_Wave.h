// The sound unit: the device (TGEDirectSound), the wave (TGEWave), its refill thread
// (TGEWaveNotifyThread) and the two seams the program provides (GUI-thread calls, clock).
#pragma once

#include "GE_Wave/ge_clock.h"
#include "GE_Wave/ge_direct_sound.h"
#include "GE_Wave/ge_file_stream.h"
#include "GE_Wave/ge_notify_thread.h"
#include "GE_Wave/ge_synchronizer.h"
#include "GE_Wave/ge_texts.h"
#include "GE_Wave/ge_wave.h"

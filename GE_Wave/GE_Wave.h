// The sound unit: the device (TGEDirectSound), the wave (TGEWave), its refill thread
// (TGEWaveNotifyThread), the two seams the program provides (GUI-thread calls, clock) and
// the one only tests fill (the threads' observer).
#pragma once

#include "GE_Wave/ge_clock.h"
#include "GE_Wave/ge_direct_sound.h"
#include "GE_Wave/ge_file_stream.h"
#include "GE_Wave/ge_notify_thread.h"
#include "GE_Wave/ge_synchronizer.h"
#include "GE_Wave/ge_texts.h"
#include "GE_Wave/ge_thread_observer.h"
#include "GE_Wave/ge_wave.h"

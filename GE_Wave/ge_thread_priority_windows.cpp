// Windows: THREAD_PRIORITY_BELOW_NORMAL is the step below normal. windows.h stays in this file:
// its FAILED, SUCCEEDED and WAVE_FORMAT_PCM would clash with dsound/dsound.h's own.
#include "GE_Wave/ge_thread_priority.h"

#include <windows.h>

void GELowerThisThreadPriority() { (void)SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL); }


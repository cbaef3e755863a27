// The refill thread's priority: one step below normal, so that the window's own work and
// the sound output come first. One function for each system.
#pragma once

// Lowers the calling thread's priority one step, as far as the system lets an
// unprivileged thread go; a refusal leaves it as it is.
void GELowerThisThreadPriority();


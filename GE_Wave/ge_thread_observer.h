// What the refill threads report as their bodies start, park on a suspension, are released
// and end. Nothing listens in the program; tests install an observer to know when every
// body is blocked where only they can move it on.
#pragma once

class TGEThreadObserver {
 public:
  virtual ~TGEThreadObserver() = default;
  // Called on the GUI thread (started, released) or the body's own thread (parked, ended),
  // parked and released under the thread's own mutex: keep them short and lock-free.
  // Ended is the body's last step: the observer may go away once it has returned.
  virtual void BodyStarted() = 0;
  virtual void BodyParked() = 0;
  virtual void BodyReleased() = 0;
  virtual void BodyEnded() = 0;
};

// nullptr = none. A thread keeps the observer that was installed when it was made: install
// before any wave plays; uninstall after the last body has ended.
void SetGEThreadObserver(TGEThreadObserver* observer);
TGEThreadObserver* GEThreadObserver();

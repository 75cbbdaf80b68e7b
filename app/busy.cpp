#include "app/busy.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "app/mineform.h"

MachineTask BusyTask = MachineTask::None;
bool WindowClosing = false;

bool RefuseWhileBusy() {
  if (BusyTask == MachineTask::None)
    return false;
  if (BusyTask == MachineTask::PictureTrace)
    Disp("Obrázok sa spracúva: príkaz nie je možný, kým sa nedokončí.");
  else
    Disp("Fréza pracuje: príkaz nie je možný, kým nedokončí prácu.");
  return true;
}

void PumpEvents(int maxWaitMs) {
  // The timer's expiry is an event too, so the wait is bounded and a loop
  // that watches a flag set outside the event system still gets to look.
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(maxWaitMs);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

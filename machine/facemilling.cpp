// Face milling: the face program of the manual sheet's four fields,
// streamed between the header and the trailer like a job.
#include <QAction>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTabWidget>

#include "app/busy.h"
#include "app/mineform.h"
#include "machine/console.h"
#include "machine/facemill.h"
#include "machine/jobsender.h"
#include "machine/machinerun.h"
#include "machine/qserial.h"
#include "render/zk3graphics.h"

void TForm1::fdStartClick() {
  if (RefuseWhileBusy())
    return;
  std::vector<std::string> program;
  const std::string refused = FaceProgram(SpinToiNum(fdR->value()), SpinToiNum(fdX->value()),
                                          SpinToiNum(fdY->value()), SpinToiNum(fdZ->value()), program);
  if (!refused.empty()) {
    Disp(refused);
    return;
  }
  RunBegin(MachineTask::FaceMilling);
  gsStart->setEnabled(false);
  pcSender->setCurrentIndex(1);
  QCoreApplication::processEvents();
  const std::vector<std::string> parts[] = {PreparedMemoLines(mPrecode), program, PreparedMemoLines(mPostcode)};
  const bool safe = RunLinesSafe(parts[0]) && RunLinesSafe(parts[2]);
  if (safe && EnsureConnected(*this)) {
    sRunning = true;
    if (RunGate()) {
      for (const std::vector<std::string> &part : parts)
        StreamCodeLines(*this, part);
      RunFinish(); // the machine runs the moves it took
    }
  }
  RunEnd(mgsStopCmd->isChecked());
  sRunning = false;
  gsStart->setEnabled(true);
  pcSender->setCurrentIndex(0);
  if (sIsConnected() && mgsDisConn->isChecked())
    comConnectClick(nullptr);
  StreamLogShow("");
}

#include "machine/probing.h"

#include "gcode/zk3vectors.h"
#include "render/zk3graphics.h"

namespace {

struct TGridPoint {
  int32_t X, Y, Z;
};

bool Waiting = false;
TProbeSetup Run;
// Raw reports of the four-corner run, in millimetres.
double CornerX0 = 0, CornerXY = 0, Corner0Y = 0;
// Heights of the grid run, kept apart until the grid is complete so that a
// failed run leaves the previous map as it was.
std::vector<TGridPoint> Grid;

const char *const MsgMapOn = "Odchylka osy Z uložená a povolená.";
const char *const MsgZero = "Nastavený nulový bod X, Y, Z.";

std::string Up() { return "G00Z" + iNumToStr(Run.Clear); }

TProbeResult Start(const TProbeSetup &Setup) {
  Run = Setup;
  Waiting = true;
  Grid.clear();
  return {};
}

TProbeResult Finish(TProbeResult r) {
  r.Finished = true;
  Waiting = false;
  return r;
}

TProbeResult FourCornerStep(uint8_t Step, double Z) {
  TProbeResult r;
  switch (Step) {
  case 0:
    r.Lines = {"G92 X0 Y0 Z0", Up(), "G00X" + iNumToStr(Run.W), Run.Cmd};
    return r;
  case 1:
    CornerX0 = Z;
    r.Lines = {Up(), "G00Y" + iNumToStr(Run.H), Run.Cmd};
    return r;
  case 2:
    CornerXY = Z;
    r.Lines = {Up(), "G00X0", Run.Cmd};
    return r;
  case 3:
    Corner0Y = Z;
    r.Lines = {Up(), "G00Y0", Run.Cmd};
    return r;
  default:
    break;
  }
  // Back at the origin: the heights relative to this last reading, formed
  // from the raw reports (machine coordinates may lie far from 0).
  r.SetCorners = true;
  r.ZBegin = 0;
  r.Zx = SpinToiNum(CornerX0 - Z);
  r.ZEnd = SpinToiNum(CornerXY - Z);
  r.Zy = SpinToiNum(Corner0Y - Z);
  qvsSet(Run.W, Run.H, r.ZBegin, r.Zx, r.Zy, r.ZEnd);
  if (qvIsVaild()) {
    r.SwitchOn = true;
    r.Messages.push_back(MsgMapOn);
  }
  r.Lines = {"G92 X0 Y0 Z0"};
  return Finish(r);
}

// The next point of the serpentine after the point just probed.
void GridAdvance(uint8_t &Step, int32_t &PX, int32_t &PY) {
  const double p = Run.Pmm;
  if (Step == ProbeGridRight) {
    PX++;
    if (PX * p > Run.Wmm) {
      PX--;
      PY++;
      Step = ProbeGridLeft;
      if (PY * p > Run.Hmm)
        Step = ProbeGridHome;
    }
  } else {
    PX--;
    if (PX * p < 0) {
      PX = 0;
      PY++;
      Step = ProbeGridRight;
      if (PY * p > Run.Hmm)
        Step = ProbeGridHome;
    }
  }
}

TProbeResult GridStep(uint8_t &Step, int32_t &PX, int32_t &PY, double Z) {
  TProbeResult r;
  if (Step != ProbeGridHome) {
    Grid.push_back({PX, PY, SpinToiNum(Z)});
    if (PX == 0 && PY == 0)
      r.Lines.push_back("G92 Z0");
    GridAdvance(Step, PX, PY);
    r.Lines.push_back(Up());
    if (Step == ProbeGridHome)
      r.Lines.push_back("G00X0Y0");
    else
      r.Lines.push_back("G00X" + iNumToStr(SpinToiNum(Run.Pmm * PX)) + "Y" +
                        iNumToStr(SpinToiNum(Run.Pmm * PY)));
    r.Lines.push_back(Run.Cmd);
    return r;
  }
  // The second reading at the origin: the grid becomes the map, relative to it.
  const int32_t pitch = SpinToiNum(Run.Pmm);
  qvsBegin(Run.W, Run.H, pitch, pitch, 0);
  for (const TGridPoint &g : Grid)
    qvsPutZ(g.X, g.Y, g.Z);
  qvsPutZ(0, 0, SpinToiNum(Z));
  qvsEndOfRead();
  PX = PY = 0;
  r.SetCorners = true;
  r.ZBegin = qvsGetZ(0, 0);
  r.Zx = qvsGetZ(Run.W, 0);
  r.Zy = qvsGetZ(0, Run.H);
  r.ZEnd = qvsGetZ(Run.W, Run.H);
  if (qvIsVaild()) {
    r.SwitchOn = true;
    r.Messages.push_back(MsgMapOn);
  }
  r.Lines = {"G92 X0 Y0 Z0"};
  r.Messages.push_back(MsgZero);
  return Finish(r);
}

} // namespace

bool ProbeWaiting() { return Waiting; }

void ProbeCancel() {
  Waiting = false;
  Grid.clear();
}

TProbeResult ProbeStartFourCorner(const TProbeSetup &Setup, uint8_t &Step) {
  TProbeResult r = Start(Setup);
  Step = 0;
  r.Lines = {Up(), "G00X0Y0", Run.Cmd};
  return r;
}

TProbeResult ProbeStartZero(const TProbeSetup &Setup, uint8_t &Step) {
  TProbeResult r = Start(Setup);
  Step = 5;
  r.Lines = {Run.Cmd};
  return r;
}

TProbeResult ProbeStartGrid(const TProbeSetup &Setup, uint8_t &Step, int32_t &PX, int32_t &PY) {
  TProbeResult r = Start(Setup);
  Step = ProbeGridRight;
  PX = PY = 0;
  r.Lines = {Up(), "G00X0Y0", Run.Cmd};
  return r;
}

TProbeResult ProbeStepLogic(uint8_t &Step, int32_t &PX, int32_t &PY, double Z, bool Contact) {
  TProbeResult r;
  if (!Waiting) {
    r.Ignored = true;
    r.Messages.push_back("Údaje zo sondy mimo merania: nepoužité.");
    return r;
  }
  if (!Contact) {
    r.Failed = true;
    r.Messages.push_back("Sonda sa nedotkla dosky: meranie zastavené, mapa výšok bez zmeny.");
    ProbeCancel();
    return Finish(r);
  }
  if (Step <= 4)
    return FourCornerStep(Step, Z);
  if (Step == 5) {
    r.Lines = {"G92 X0 Y0 Z0"};
    r.Messages.push_back(MsgZero);
    return Finish(r);
  }
  if (Step >= ProbeGridRight && Step <= ProbeGridHome)
    return GridStep(Step, PX, PY, Z);
  // Any other step is not a sequence's: nothing waits there.
  ProbeCancel();
  r.Ignored = true;
  return r;
}

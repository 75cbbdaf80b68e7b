// Board size and component zero point fields of the "Projekt" page, and the
// two setters through which a loaded project shows its values in them.
#include <QDoubleSpinBox>

#include "app/mineform.h"
#include "render/zk3graphics.h"

void TForm1::sWidthChange() {
  LoadSizeFromSpinEdit(sWidth->value(), sHeight->value());
  RebuildPaintBox();
  if (!Restoring())
    DispXY("Zmena rozmeru", iWidth, iHeight);
}

void TForm1::sOffsetXChange() {
  LoadOffsetFromSpinEdit(sOffsetX->value(), sOffsetY->value());
  if (!Restoring())
    DispXY("Zmena nulového bodu komponentu", iOffsetX, iOffsetY);
}

// The fields keep the values within their limits, and the view state always
// follows the fields: a loaded size or zero point outside the limits becomes
// the nearer limit, also when the field already showed that limit (its change
// handler then does not fire by itself). Values within the limits come back
// exactly, since the fields show hundredths and are read back rounded.
void TForm1::setWidthChange(int32_t dWidth, int32_t dHeight) {
  sWidth->setValue(iNumToSpin(dWidth));
  sHeight->setValue(iNumToSpin(dHeight));
  if (iWidth != SpinToiNum(sWidth->value()) || iHeight != SpinToiNum(sHeight->value()))
    sWidthChange();
}

void TForm1::setOffsetChange(int32_t dWidth, int32_t dHeight) {
  sOffsetX->setValue(iNumToSpin(dWidth));
  sOffsetY->setValue(iNumToSpin(dHeight));
  if (iOffsetX != SpinToiNum(sOffsetX->value()) || iOffsetY != SpinToiNum(sOffsetY->value()))
    sOffsetXChange();
}

// The Gerber layer set of the GERBER sheet, and the wiring of the Excellon,
// layer set and DXF sheets.
#include "app/mineform.h"
#include "import/importlist.h"

void TForm1::WireImportSheets() {
  WireExcellonSheet(*this);
  WireDxfSheet(*this);
}

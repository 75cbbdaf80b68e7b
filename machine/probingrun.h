// The probing runs of the manual sheet (four corners, zero point, grid).
#pragma once

class TForm1;

// Wires the three probe buttons and takes the probe reports of the pump.
void WireProbing(TForm1 &f);

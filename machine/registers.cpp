/*
 * Holds the 41 firmware settings listed in the settings grid as key and description pairs. It maps
 * a grid row to its description, builds the dollar-key-equals-value line that writes a setting,
 * and produces the fixed preset lines for keys 33 to 39. It uses no widgets.
 */
#include "machine/registers.h"

// The order of entries is the order of grid rows 1 to 41, so an entry's position, not its key,
// selects the row.
const TRegisterRow RegisterTable[RegisterRows] = {
    {0, "Krokový impulz, mikrosekundy"},
    {1, "Oneskorenie nečinnosti kroku, milisekundy"},
    {2, "Kroková invertácia portu, XYZmask"},
    {3, "Invertovanie smerového portu, XYZmask"},
    {4, "Krok povoliť invertovať, (0=Zakázať, 1=Invertovať)"},
    {5, "Obrátenie limitných kolíkov, (0=N-otvorené. 1=N-zatvorené)"},
    {6, "Prevrátenie kolíka sondy, (0=N-otvorené. 1=N-zatvorené)"},
    {10, "Správa o stave, ? stav. 0=pozícia WCS, 1=pozícia stroja,.."},
    {11, "Odchýlka križovatky, mm"},
    {12, "Tolerancia oblúka, mm"},
    {13, "Prehľad v palcoch, (0=mm. 1=palce) "},
    {20, "Mäkké limity, (0=Zakázať. 1=Povoliť)"},
    {21, "Pevné limity, (0=Zakázať. 1=Povoliť)"},
    {22, "Cyklus navádzania, (0=Zakázať. 1=Povoliť)"},
    {23, "Obrátenie smeru návratu, XYZmask (do ktorého rohu smeruje)."},
    {24, "Navádzací posuv, mm/min"},
    {25, "Hľadanie navádzania, mm/min"},
    {26, "Odskok nasmerovania, milisekundy"},
    {27, "Navádzací ťah, mm"},
    {30, "Maximálne otáčky vretena, RPM"},
    {31, "Minimálne otáčky vretena, RPM"},
    {32, "Laserový režim, (0=vypnuté, 1=zapnuté)"},
    {33, "Frekvencia PWM v Hz"},
    {34, "Off PWM v %"},
    {35, "Minimálna hodnota PWM v %"},
    {36, "Maximálna hodnota PWM v %"},
    {37, "Maximálnu rýchlosť posuvu"},
    {38, "Maximálnej rýchlosti vretena pri obrábaní (1-100)"},
    {39, "Stále zapnutý driver (0=vypnuté, 1=zapnuté)"},
    {100, "Počet X krokov na posun o 1 mm"},
    {101, "Počet Y krokov na posun o 1 mm"},
    {102, "Počet krokov Z na posun o 1 mm"},
    {110, "X Max rýchlosť, mm/min"},
    {111, "Y Max. rýchlosť, mm/min"},
    {112, "Z Max rýchlosť, mm/min"},
    {120, "Zrýchlenie X, mm/s^2"},
    {121, "Zrýchlenie Y, mm/s^2"},
    {122, "Zrýchlenie Z, mm/s^2"},
    {130, "X Max zdvih, mm Len pre navádzanie a mäkké limity."},
    {131, "Y Max zdvih, mm Len pre navádzanie a mäkké limity."},
    {132, "Z Max zdvih, mm Len pre navádzanie a mäkké limity."},
};

// Grid row 1 maps to entry 0 (key 0) and row 41 to entry 40 (key 132); row 0 and anything past 41
// give an empty text.
std::string RegisterDescription(int Row) {
  if (Row < 1 || Row > RegisterRows)
    return {};
  return RegisterTable[Row - 1].Description;
}

// Key and value are joined unchecked, so key 110 with value 500 gives $110=500.
std::string RegisterWriteLine(const std::string &Key, const std::string &Value) {
  return "$" + Key + "=" + Value;
}

// Gives $33=0 to $37=0, then $38=100 and $39=1, in key order.
std::vector<std::string> RegisterPresetLines() {
  std::vector<std::string> out;
  for (int n = 33; n <= 39; n++)
    out.push_back(RegisterWriteLine(std::to_string(n), n == 38 ? "100" : n == 39 ? "1" : "0"));
  return out;
}

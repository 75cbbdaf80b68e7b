/*
 * Reads the lines the controller sends and turns them into messages and fields. comErrMessage
 * matches a normalized "ERROR:n" or "ALARM:n" reply to its explanation. ClassifyLine tries the
 * line as a "<...>" status report, then a "$key=value" setting, then a "[PRB:...]" probe report,
 * and otherwise calls it plain. Every coordinate goes through ParseMachineNumber. The results of
 * strDepartmentText are read from strData and strDataCount right after each call, so no other
 * split may run in between.
 */
#include "machine/grblreplies.h"

#include <charconv>
#include <cmath>

#include "model/qstrutils.h"

namespace {

// One table entry: the normalized reply text as the key, and the explanation that follows it.
struct ErrText {
  const char *Key, *Text;
};

// The firmware's codes and their explanations, byte for byte.
constexpr ErrText ErrTexts[] = {
    {"ERROR:1", "Príkazové písmeno GCode nebolo nájdené."},
    {"ERROR:2", "Hodnota príkazu GCode je neplatná alebo chýba."},
    {"ERROR:3", "GRBL $ nie je rozpoznaný alebo podporovaný."},
    {"ERROR:4", "Záporná hodnota pre očakávanú kladnú hodnotu."},
    {"ERROR:5", "Zlyhanie navádzania. V nastaveniach nie je povolený návrat domov."},
    {"ERROR:6", "Minimálny krokový impulz musí byť väčší ako 3 sekundy."},
    {"ERROR:7", "Čítanie EEPROM zlyhalo. Použité predvolené hodnoty."},
    {"ERROR:8", "Príkaz GRBL $ je platný len pri nečinnosti."},
    {"ERROR:9", "Príkazy GCode sú v stave alarmu alebo krokovania neplatné."},
    {"ERROR:10", "Mäkké limity vyžadujú, aby bol povolený návrat."},
    {"ERROR:11", "Bol prekročený maximálny počet znakov na riadok. Ignorované."},
    {"ERROR:12", "Nastavenie GRBL $ prekračuje maximálnu rýchlosť krokov."},
    {"ERROR:13", "Otvorili sa bezpečnostné dvere a spustil sa stav dverí."},
    {"ERROR:14", "Informácie o zostave alebo štartovacia linka > dĺžka linky EEPROM"},
    {"ERROR:15", "Cieľ posunu presahuje dráhu stroja, ignoruje sa."},
    {"ERROR:16", "Jog Cmd chýba = alebo má zakázaný GCode."},
    {"ERROR:17", "Laserový režim vyžaduje výstup PWM."},
    {"ERROR:20", "Nepodporovaný alebo neplatný príkaz GCode."},
    {"ERROR:21", "> 1 príkaz GCode v modálnej skupine v bloku."},
    {"ERROR:22", "Rýchlosť podávania ešte nebola nastavená alebo nie je definovaná."},
    {"ERROR:23", "Príkaz GCode vyžaduje celočíselnou hodnotu."},
    {"ERROR:24", "> 1 nájdený príkaz GCode s použitím osových slov."},
    {"ERROR:25", "V bloku sa našlo opakované slovo GCode."},
    {"ERROR:26", "V príkazovom bloku sa nenašli žiadne osové slová."},
    {"ERROR:27", "Hodnota čísla riadku je neplatná."},
    {"ERROR:28", "V GCode Cmd chýba slovo s požadovanou hodnotou."},
    {"ERROR:29", "G59.x WCS nie sú podporované."},
    {"ERROR:30", "G53 platí len s režimami pohybu G0 a G1."},
    {"ERROR:31", "V bloku sa našli nepotrebné slová osi."},
    {"ERROR:32", "Oblúky G2/G3 potrebujú >= 1 slovo osi v rovine."},
    {"ERROR:33", "Cieľ príkazu pohybu je neplatný."},
    {"ERROR:34", "Hodnota polomeru oblúka je neplatná."},
    {"ERROR:35", "Oblúky G2/G3 potrebujú >= 1 slovo posunu v rovine."},
    {"ERROR:36", "V bloku sa našli nepoužité hodnotové slová."},
    {"ERROR:37", "Korekcia G43.1 nie je priradená k osi dĺžky nástroja."},
    {"ERROR:38", "Číslo nástroja väčšie ako maximálna hodnota."},
    {"ALARM:1", "Bol spustený tvrdý limit. Pozícia stratená."},
    {"ALARM:2", "Alarm mäkkého limitu, poloha zachovaná. Odomknutie je bezpečné."},
    {"ALARM:3", "Resetujte počas pohybu. Pozícia stratená."},
    {"ALARM:4", "Porucha sondy. Sonda nie je v očakávanom počiatočnom stave."},
    {"ALARM:5", "Porucha sondy. Sonda prácu nekontaktovala."},
    {"ALARM:6", "Zlyhanie navádzania. Cyklus aktívneho navádzania bol resetovaný."},
    {"ALARM:7", "Zlyhanie navádzania. Dvere sa otvorili počas cyklu návratu."},
    {"ALARM:8", "Zlyhanie navádzania. Nepodarilo sa vytiahnuť koncový spínač."},
    {"ALARM:9", "Zlyhanie navádzania. Nepodarilo sa nájsť koncový spínač."},
};

// Only ASCII a to z are raised; every other byte, including those of UTF-8 text, stays as it is.
std::string AsciiUpper(std::string s) {
  for (char &c : s)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// ParseMachineNumber compares this limit with the value after its sign is stripped, so it bounds
// both signs: "100000.5" and "-100000.5" are both refused.
constexpr double MachineNumberLimit = 100000.0;

// The comma-separated parts of a status report field after its label.
int SplitParts(std::string_view Rest, std::string_view (&Part)[3]) {
  // Gives at most three parts, and anything after a third comma is dropped: "1,2,3,4" gives "1",
  // "2", "3" and returns 3. An empty Rest gives one empty part and returns 1.
  int n = 0;
  while (n < 3) {
    const size_t comma = Rest.find(',');
    Part[n++] = Rest.substr(0, comma);
    if (comma == std::string_view::npos)
      break;
    Rest = Rest.substr(comma + 1);
  }
  return n;
}

void ReadPositionField(std::string_view Field, TMachineLine &Out) {
  std::string_view part[3];
  // Both labels are five characters long, so substr(5) starts the split right after either one.
  const int n = SplitParts(Field.substr(5), part);
  Out.MachinePos = Field.substr(0, 5) == "MPos:";
  // HasXY is set only when both X and Y read. ZText keeps the raw third part even when it does not
  // parse, and then Z keeps its earlier value while HasZ is true.
  Out.HasXY = n >= 2 && ParseMachineNumber(part[0], Out.X) && ParseMachineNumber(part[1], Out.Y);
  if (n == 3 && !part[2].empty()) {
    Out.HasZ = true;
    Out.ZText = std::string(part[2]);
    ParseMachineNumber(part[2], Out.Z);
  }
}

void ReadWcoField(std::string_view Field, TMachineLine &Out) {
  std::string_view part[3];
  double v[3];
  // Wco is written only after all three values parse, so a field with any bad part leaves the
  // earlier offset as it was.
  if (SplitParts(Field.substr(4), part) != 3)
    return;
  for (int i = 0; i < 3; i++)
    if (!ParseMachineNumber(part[i], v[i]))
      return;
  Out.HasWco = true;
  for (int i = 0; i < 3; i++)
    Out.Wco[i] = v[i];
}

// The status report's position (the first "MPos:" or "WPos:" field) and
// its work offset ("WCO:"), in the |-separated fields of its inner text.
void ReadPosition(const std::string &Inner, TMachineLine &Out) {
  size_t at = 0;
  bool position = false;
  // The test uses <= so that the text after the last '|' is still read. For
  // "Idle|MPos:1,2,3|FS:0,0" the fields are "Idle", "MPos:1,2,3" and "FS:0,0". Once no '|' is
  // left, end is clamped to the size, and at then passes the size and ends the loop.
  while (at <= Inner.size()) {
    const size_t end = std::min(Inner.find('|', at), Inner.size());
    const std::string_view field(Inner.data() + at, end - at);
    // Only the first position field is read. Each WCO field overwrites the offset, so the last one
    // that reads wins.
    if (!position && (field.substr(0, 5) == "MPos:" || field.substr(0, 5) == "WPos:")) {
      ReadPositionField(field, Out);
      position = true;
    } else if (field.substr(0, 4) == "WCO:") {
      ReadWcoField(field, Out);
    }
    at = end + 1;
  }
}

} // namespace

std::string comErrMessage(const std::string &inStr) {
  // The text goes through strDelSpace and is then uppercased before matching, so the key's case
  // does not matter. An unknown code comes back as the normalized text alone.
  const std::string normal = AsciiUpper(strDelSpace(inStr));
  for (const ErrText &e : ErrTexts)
    if (normal == e.Key)
      return normal + " - " + e.Text;
  return normal;
}

// Expects text already normalized. rfind with position 0 tests only for a prefix.
bool IsReply(const std::string &Normal) { return Normal == "OK" || Normal.rfind("ERROR:", 0) == 0; }

bool IsGreeting(const std::string &Normal) { return Normal.rfind("GRBL", 0) == 0; }

// The cast keeps bytes above 0x7F from reaching IsRealTimeByte as negative values.
bool HasRealTimeByte(const std::string &Line) {
  for (const char c : Line)
    if (IsRealTimeByte(static_cast<unsigned char>(c)))
      return true;
  return false;
}

// Accepts an optional sign, then only digits with at most one point and at least one digit.
// "-1.500" gives -1.5. On false, Value is left untouched.
bool ParseMachineNumber(std::string_view Text, double &Value) {
  std::string_view body = Text;
  if (!body.empty() && (body[0] == '+' || body[0] == '-'))
    body.remove_prefix(1);
  int digits = 0, points = 0;
  for (char c : body) {
    if (c >= '0' && c <= '9')
      digits++;
    else if (c == '.')
      points++;
    else
      return false;
  }
  if (digits == 0 || points > 1)
    return false;
  double v = 0;
  const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  if (ec != std::errc() || ptr != body.data() + body.size() || !std::isfinite(v) ||
      v > MachineNumberLimit)
    return false;
  // Text cannot be empty here, because body held at least one digit.
  Value = Text[0] == '-' ? -v : v;
  return true;
}

TMachineLine ClassifyLine(const std::string &L) {
  TMachineLine out;
  // A non-empty text between '<' and '>' makes the line a status report. For
  // "<Hold:0|MPos:1,2,3>", State is "Hold" and StateWithSub is "Hold:0".
  const std::string status = strGetBetweenText(L, '<', '>');
  if (!status.empty()) {
    out.Kind = TLineKind::Status;
    strDepartmentText(status, ',', ':', '|');
    if (strDataCount >= 1) {
      out.HasState = true;
      out.State = strData[0];
      out.StateWithSub = status.substr(0, status.find('|'));
    }
    ReadPosition(status, out);
    return out;
  }
  // The line must be longer than two characters and must split into exactly two parts for
  // strIfBeginCharADT to make it a setting.
  if (L.size() > 2 && strIfBeginCharADT(L, '$', '=') && strDataCount == 2) {
    out.Kind = TLineKind::Setting;
    out.Key = strData[0];
    out.Value = strData[1];
    return out;
  }
  const std::string bracket = strGetBetweenText(L, '[', ']');
  if (!bracket.empty()) {
    strDepartmentText(bracket, ',', ':', '|');
    // A probe report needs at least four parts with "PRB" first, in any case. ProbeValid is set
    // only when all three coordinates read, and Contact is set only when a fifth part is exactly
    // "0" or "1".
    if (strDataCount >= 4 && AsciiUpper(strData[0]) == "PRB") {
      out.Kind = TLineKind::Probe;
      out.ProbeName = strData[0];
      out.XText = strData[1];
      out.YText = strData[2];
      out.ZText = strData[3];
      out.ProbeValid = ParseMachineNumber(strData[1], out.X) && ParseMachineNumber(strData[2], out.Y) &&
                       ParseMachineNumber(strData[3], out.Z);
      if (strDataCount >= 5 && (strData[4] == "0" || strData[4] == "1"))
        out.Contact = strData[4][0] - '0';
      return out;
    }
  }
  // A bracketed line that is not a probe report also ends up here.
  out.Kind = TLineKind::Plain;
  return out;
}

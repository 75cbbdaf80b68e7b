// DXF polylines: the list of the open and the segments of a build.
#include "import/dxfpolyline_core.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "import/import_units.h"
#include "model/qstrutils.h"
#include "model/zk3atom.h"

// Indexed by field position in dxfLayerOf, so its order must match the five entries of
// TDxfLayerFields.
const std::array<uint8_t, 5> dxfFieldLayers = {tCopper, tBackCp, tCut, tContour, tMarker};

namespace {

// Walks the (group code, value) line pairs from the first line on; a last
// line without a partner is left out. The code loses its leading blanks.
template <typename F> void ForEachPair(const std::vector<std::string> &Lines, F f) {
  // Writing i + 1 < size rather than i < size - 1 also keeps an empty or one-line file from
  // underflowing, so nothing is walked.
  for (size_t i = 0; i + 1 < Lines.size(); i += 2)
    f(strDelFirstSpace(Lines[i]), Lines[i + 1]);
}

std::string TrimBlanks(const std::string &s) {
  // Only spaces count as blanks; a value of nothing but spaces gives an empty string.
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos)
    return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool IsPolyline(const std::string &Name) { return Name == "LWPOLYLINE" || Name == "POLYLINE"; }

// The state of one build while it walks the file.
class TDxfWalk {
public:
  // R_ starts at the sheet's width and is never reset between polylines, so a POLYLINE header
  // width carries into every later polyline.
  explicit TDxfWalk(const TDxfSettings &s) : set_(s), R_(s.Width) {}

  void Pair(const std::string &Code, const std::string &Value) {
    // Group 10 only records X; group 20 emits the vertex, and only after a readable X. While
    // header_ is set, the 10/20 of a POLYLINE header are passed over.
    if (Code == "0")
      Entity(UpperCase(Value));
    else if (Code == "8" && active_)
      Ly_ = dxfLayerOf(set_.Layers, Value);
    else if (Code == "40" && header_)
      HeaderWidth(Value);
    else if (Code == "70" && polyline_ && (header_ || lw_))
      ClosedFlag(Value);
    else if (Code == "10" && active_)
      xValid_ = ConvertStrToiNum(dxfNumberText(Value), X_);
    else if (Code == "20" && active_ && !header_ && xValid_)
      Vertex(Value);
  }

  TDxfBuild Finish() {
    EndPolyline();
    return std::move(out_);
  }

private:
  void Entity(const std::string &Name) {
    // VERTEX keeps the current POLYLINE open and only ends its header; any other entity, SEQEND
    // included, ends the polyline first.
    if (Name == "VERTEX") {
      header_ = false;
      return;
    }
    EndPolyline();
    if (!IsPolyline(Name))
      return;
    j_++;
    // j_ counts polylines from 1, as dxfListItems numbers them. With three Checked entries,
    // polyline 4 is inactive and makes no segments.
    active_ = j_ <= static_cast<int64_t>(set_.Checked.size()) && set_.Checked[j_ - 1];
    polyline_ = true;
    lw_ = Name == "LWPOLYLINE";
    header_ = !lw_;
  }

  // Ends the current polyline; a closed one of at least three kept points
  // gets its closing segment.
  void EndPolyline() {
    // The closing segment goes back to the first point and may still be dropped by Segment's step
    // test.
    if (active_ && closed_ && kept_ > 2)
      Segment(Xf_, Yf_);
    header_ = polyline_ = active_ = xValid_ = first_ = closed_ = lw_ = false;
    kept_ = 0;
  }

  void HeaderWidth(const std::string &Value) {
    int32_t w = 0;
    if (!ConvertStrToiNum(dxfNumberText(Value), w) || w < 0)
      return;
    R_ = w;
    out_.HeaderWidth = true;
    out_.Width = w;
  }

  void ClosedFlag(const std::string &Value) {
    int32_t flags = 0;
    // Bit 1 of group 70 marks a closed polyline; an unreadable value leaves it open.
    closed_ = ParseWhole(TrimBlanks(Value), flags) && (flags & 1);
  }

  void Vertex(const std::string &Value) {
    int32_t Y = 0;
    if (!ConvertStrToiNum(dxfNumberText(Value), Y))
      return;
    // Cm counts every readable vertex of an active polyline, including those that Segment later
    // drops.
    out_.Cm++;
    if (!first_) {
      first_ = true;
      Xt_ = Xf_ = X_;
      Yt_ = Yf_ = Y;
      kept_ = 1;
    } else {
      Segment(X_, Y);
    }
    out_.Xm = std::max(out_.Xm, X_);
    out_.Ym = std::max(out_.Ym, Y);
  }

  // A segment from the last kept point, unless the point lies within the step
  // of it on both axes.
  void Segment(int32_t X, int32_t Y) {
    // The differences are taken in 64 bits because two int32 coordinates of opposite sign can
    // overflow 32 bits. With Step 10 and the last kept point (0,0), the point (5,8) is dropped,
    // (5,20) is kept, and a dropped point never becomes the last kept one.
    if (std::llabs(int64_t{Xt_} - X) <= set_.Step && std::llabs(int64_t{Yt_} - Y) <= set_.Step)
      return;
    out_.Segments.push_back({Ly_, Xt_, Yt_, X, Y, R_});
    out_.Cr++;
    Xt_ = X;
    Yt_ = Y;
    kept_++;
  }

  const TDxfSettings &set_;
  TDxfBuild out_;
  int64_t j_ = 0;
  bool active_ = false, header_ = false, polyline_ = false, lw_ = false, closed_ = false;
  bool first_ = false, xValid_ = false;
  uint8_t Ly_ = 0;
  int32_t R_;
  int32_t X_ = 0, Xt_ = 0, Yt_ = 0, Xf_ = 0, Yf_ = 0;
  int64_t kept_ = 0;
};

} // namespace

std::string dxfNumberText(const std::string &Value) {
  std::string v = TrimBlanks(Value);
  const size_t e = v.find_first_of("eE");
  if (e == std::string::npos)
    return v;
  // Only a plain decimal mantissa and a whole exponent are rewritten.
  const std::string mant = v.substr(0, e), ex = v.substr(e + 1);
  // Finding a digit also ensures the mantissa is not empty before mant[0] is read.
  const size_t digits = mant.find_first_of("0123456789");
  int32_t n = 0;
  if (digits == std::string::npos || mant.find_first_not_of("+-.0123456789") != std::string::npos ||
      !ParseWhole(ex, n))
    return v;
  double d = 0;
  const char *first = mant.data() + (mant[0] == '+' ? 1 : 0);
  // from_chars takes no leading '+', so it is skipped. For "1.5E3" this gives 1.5 with n = 3,
  // written as "1500.000000".
  auto [ptr, ec] = std::from_chars(first, mant.data() + mant.size(), d);
  // An exponent outside -300..12, stray text or a failed to_chars returns the trimmed text
  // unchanged.
  if (ec != std::errc() || ptr != mant.data() + mant.size() || n > 12 || n < -300)
    return v;
  d *= std::pow(10.0, n);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 6);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : v;
}

std::vector<std::string> dxfListItems(const std::vector<std::string> &Lines) {
  std::vector<std::string> items;
  bool annotate = false;
  ForEachPair(Lines, [&](const std::string &code, const std::string &value) {
    if (code == "0") {
      // Any other entity, VERTEX included, stops the annotation. items.back() is only reached
      // after a push.
      annotate = IsPolyline(UpperCase(value));
      if (annotate)
        items.push_back(std::to_string(items.size() + 1) + ". Polygon");
    } else if (code == "8" && annotate) {
      items.back() += " L:" + value;
    } else if (code == "90" && annotate) {
      items.back() += " V:" + value;
    }
  });
  return items;
}

uint8_t dxfLayerOf(const TDxfLayerFields &Fields, const std::string &Name) {
  uint8_t ly = 0;
  // The loop does not stop at a match, so a name found by IsInString in several fields takes the
  // last one.
  for (size_t i = 0; i < Fields.size(); i++)
    if (IsInString(Fields[i], Name))
      ly = dxfFieldLayers[i];
  return ly;
}

TDxfBuild dxfBuild(const std::vector<std::string> &Lines, const TDxfSettings &Settings) {
  // Finish must follow the walk so the last polyline gets its closing segment.
  TDxfWalk walk(Settings);
  ForEachPair(Lines, [&](const std::string &code, const std::string &value) { walk.Pair(code, value); });
  return walk.Finish();
}

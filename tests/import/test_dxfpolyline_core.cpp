#include <gtest/gtest.h>

#include <utility>

#include "files/textfile.h"
#include "import/dxfpolyline_core.h"
#include "import/import_units.h"

namespace {

using Lines = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

Lines Dxf(const Pairs &pairs) {
  Lines l;
  for (const auto &[code, value] : pairs) {
    l.push_back(code);
    l.push_back(value);
  }
  return l;
}

// An LWPOLYLINE on `layer` through the given millimetre points.
Pairs Lw(const std::string &layer, const std::vector<std::pair<const char *, const char *>> &pts,
         const char *flags = nullptr) {
  Pairs p = {{"  0", "LWPOLYLINE"}, {"  8", layer}, {" 90", std::to_string(pts.size())}};
  if (flags)
    p.push_back({" 70", flags});
  for (const auto &[x, y] : pts) {
    p.push_back({" 10", x});
    p.push_back({" 20", y});
  }
  return p;
}

Pairs Join(std::initializer_list<Pairs> parts) {
  Pairs all;
  for (const Pairs &p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

const TDxfLayerFields Defaults = {"0, 1", "16", "46", "20", "48"};

// Each test reads millimetres.
class DxfRead : public testing::Test {
protected:
  void SetUp() override { imUnit = {}; }
};

TDxfSettings Settings(size_t polylines, int32_t width = 20, int32_t step = 1) {
  TDxfSettings s;
  s.Width = width;
  s.Step = step;
  s.Layers = Defaults;
  s.Checked.assign(polylines, true);
  return s;
}

std::string Text(const TDxfSegment &s) {
  return std::to_string(s.Layer) + ":" + std::to_string(s.X) + "," + std::to_string(s.Y) + "-" +
         std::to_string(s.ToX) + "," + std::to_string(s.ToY) + "/" + std::to_string(s.R);
}

std::string Texts(const TDxfBuild &b) {
  std::string t;
  for (const TDxfSegment &s : b.Segments)
    t += Text(s) + " ";
  return t;
}

const Pairs Rectangle = Lw("0", {{"0", "0"}, {"40", "0"}, {"40", "25"}, {"0", "25"}});

TEST_F(DxfRead, RectangleExample) {
  const Lines lines = Dxf(Join({{{"0", "SECTION"}, {"2", "ENTITIES"}}, Rectangle, {{"0", "ENDSEC"}}}));
  EXPECT_EQ(dxfListItems(lines), Lines{"1. Polygon L:0 V:4"});
  const TDxfBuild b = dxfBuild(lines, Settings(1));
  EXPECT_EQ(Texts(b), "100:0,0-4000,0/20 100:4000,0-4000,2500/20 100:4000,2500-0,2500/20 ");
  EXPECT_EQ(b.Cr, 3);
  EXPECT_EQ(b.Cm, 4);
  EXPECT_EQ(b.Xm, 4000);
  EXPECT_EQ(b.Ym, 2500);
  EXPECT_FALSE(b.HeaderWidth);
}

TEST_F(DxfRead, ClosedFlagAddsTheClosingSegment) {
  for (const char *flag : {"1", "     1", "129"}) {
    const TDxfBuild b =
        dxfBuild(Dxf(Lw("0", {{"0", "0"}, {"40", "0"}, {"40", "25"}, {"0", "25"}}, flag)), Settings(1));
    EXPECT_EQ(b.Cr, 4) << flag;
    ASSERT_EQ(b.Segments.size(), 4u);
    EXPECT_EQ(Text(b.Segments[3]), "100:0,2500-0,0/20");
  }
  // Flags without bit 1, or a vertex's own flag 70, close nothing.
  EXPECT_EQ(dxfBuild(Dxf(Lw("0", {{"0", "0"}, {"40", "0"}, {"40", "25"}}, "128")), Settings(1)).Cr, 2);
  const Pairs heavy = {{"0", "POLYLINE"}, {"8", "0"},      {"70", "8"},  {"0", "VERTEX"}, {"10", "0"},
                       {"20", "0"},       {"70", "1"},     {"0", "VERTEX"}, {"10", "10"}, {"20", "0"},
                       {"0", "VERTEX"},   {"10", "10"},    {"20", "10"}, {"0", "SEQEND"}};
  EXPECT_EQ(dxfBuild(Dxf(heavy), Settings(1)).Cr, 2);
  Pairs closedHeavy = heavy;
  closedHeavy[2].second = "1";
  const TDxfBuild b = dxfBuild(Dxf(closedHeavy), Settings(1));
  EXPECT_EQ(Texts(b), "100:0,0-1000,0/20 100:1000,0-1000,1000/20 100:1000,1000-0,0/20 ");
  // A closing segment shorter than the step is not made; the last polyline
  // of a file cut short is closed too.
  Lines cut = Dxf(Lw("0", {{"0", "0"}, {"40", "0"}, {"40", "25"}, {"0.005", "0"}}, "1"));
  EXPECT_EQ(dxfBuild(cut, Settings(1)).Cr, 3);
}

TEST_F(DxfRead, StepFilterDropsShortVertices) {
  const Lines lines = Dxf(Lw("0", {{"0", "0"}, {"0.01", "0.01"}, {"0.02", "0.02"}}));
  const TDxfBuild b = dxfBuild(lines, Settings(1, 20, 1));
  EXPECT_EQ(Texts(b), "100:0,0-2,2/20 ");
  EXPECT_EQ(b.Cm, 3);
  // Step 0 keeps every distinct vertex.
  EXPECT_EQ(dxfBuild(lines, Settings(1, 20, 0)).Cr, 2);
}

TEST_F(DxfRead, HeaderWidthCarriesOverToLaterPolylines) {
  const Pairs poly = {{"0", "POLYLINE"}, {"8", "0"},      {"40", "0.5"},  {"10", "0.0"}, {"20", "0.0"},
                      {"0", "VERTEX"},   {"10", "0"},     {"20", "0"},    {"40", "0.9"}, {"0", "VERTEX"},
                      {"10", "10"},      {"20", "0"},     {"0", "SEQEND"}};
  const TDxfBuild b = dxfBuild(Dxf(Join({poly, Lw("0", {{"0", "5"}, {"10", "5"}})})), Settings(2));
  EXPECT_EQ(Texts(b), "100:0,0-1000,0/50 100:0,500-1000,500/50 ");
  EXPECT_TRUE(b.HeaderWidth);
  EXPECT_EQ(b.Width, 50);
  // The header's own point is no vertex; widths outside a header are not read.
  EXPECT_EQ(b.Cm, 4);
  const TDxfBuild lw = dxfBuild(Dxf(Join({{{"40", "0.5"}}, Lw("0", {{"0", "5"}, {"10", "5"}})})), Settings(1));
  EXPECT_EQ(lw.Segments.at(0).R, 20);
  EXPECT_FALSE(lw.HeaderWidth);
}

TEST_F(DxfRead, LayerNamesPickTheBoardLayer) {
  struct Case {
    TDxfLayerFields fields;
    const char *name;
    uint8_t layer;
  } cases[] = {
      {Defaults, "0", 100},
      {Defaults, "16", 101},
      {Defaults, "46", 110},
      {Defaults, "20", 130},
      {Defaults, "48", 120},
      {Defaults, "Copper", 0},
      {Defaults, " 1", 0}, // the value is compared as written
      {{"0, 1", "16", "46", "20", "1;48"}, "1", 120}, // the last listing field wins
      {{"a|B", "", "", "", ""}, "B", 100},
      {{"a|B", "", "", "", ""}, "b", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(dxfLayerOf(c.fields, c.name), c.layer) << c.name;
    TDxfSettings s = Settings(1);
    s.Layers = c.fields;
    EXPECT_EQ(dxfBuild(Dxf(Lw(c.name, {{"0", "0"}, {"1", "1"}})), s).Segments.at(0).Layer, c.layer);
  }
  // The layer stays until the next layer line, into the next polyline.
  const Pairs noLayer = {{"0", "LWPOLYLINE"}, {"10", "0"}, {"20", "0"}, {"10", "1"}, {"20", "1"}};
  EXPECT_EQ(dxfBuild(Dxf(Join({Lw("16", {{"0", "0"}, {"1", "1"}}), noLayer})), Settings(2)).Segments.at(1).Layer,
            101);
}

TEST_F(DxfRead, CheckMarksAndOtherEntities) {
  const Pairs line = {{"0", "LINE"}, {"8", "0"}, {"10", "70"}, {"20", "70"}, {"11", "80"}, {"21", "80"}};
  const Lines lines = Dxf(Join({Rectangle, line, {{"10", "90"}, {"20", "90"}},
                                Lw("16", {{"50", "50"}, {"60", "60"}})}));
  EXPECT_EQ(dxfListItems(lines), (Lines{"1. Polygon L:0 V:4", "2. Polygon L:16 V:2"}));
  // A LINE ends the first polyline: its points and those after it are no vertices.
  TDxfBuild all = dxfBuild(lines, Settings(2));
  EXPECT_EQ(all.Cr, 4);
  EXPECT_EQ(all.Cm, 6);
  EXPECT_EQ(all.Xm, 6000);
  TDxfSettings s = Settings(2);
  s.Checked[1] = false;
  TDxfBuild first = dxfBuild(lines, s);
  EXPECT_EQ(first.Cr, 3);
  EXPECT_EQ(first.Cm, 4);
  EXPECT_EQ(first.Xm, 4000);
  // Polylines beyond the check list count as unchecked.
  EXPECT_EQ(dxfBuild(lines, Settings(1)).Cr, 3);
}

TEST_F(DxfRead, BadValuesAndOddPairs) {
  // A bad X disables the next Y until a good X; a bad Y drops its vertex; a
  // last line without partner is left out; entity names are upper-cased.
  const Lines lines = Dxf({{"0", "lwpolyline"}, {"8", "0"},   {"10", "abc"}, {"20", "5"}, {"10", "1"},
                           {"20", "x"},         {"10", "2"},  {"20", "2"},   {"10", "3"}, {"20", "3"},
                           {"10 ", "4"},        {"20", "4"}});
  Lines odd = lines;
  odd.push_back("0");
  const TDxfBuild b = dxfBuild(odd, Settings(1));
  EXPECT_EQ(Texts(b), "100:200,200-300,300/20 100:300,300-300,400/20 ");
  EXPECT_EQ(b.Cm, 3);
  // Negative coordinates: segments but no extent.
  const TDxfBuild neg = dxfBuild(Dxf(Lw("0", {{"-5", "-5"}, {"-1", "-1"}})), Settings(1));
  EXPECT_EQ(neg.Cr, 1);
  EXPECT_EQ(neg.Xm, 0);
  EXPECT_EQ(neg.Ym, 0);
}

TEST_F(DxfRead, NumberTexts) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"12.5", "12.5"},
      {"  0.0 ", "0.0"},
      {"-4.22994972382185e-014", "-0.000000"},
      {"1.1102230246251565e-15", "0.000000"},
      {"2.5E+01", "25.000000"},
      {"1e400", "1e400"},
      {"abc", "abc"},
      {"1.2.3e1", "1.2.3e1"},
      {"e5", "e5"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(dxfNumberText(c.in), c.out) << c.in;
}

std::vector<std::string> Fixture(const std::string &name) {
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadTextLines(std::string(TF_TEST_DATA) + "/" + name, lines)) << name;
  return lines;
}

TEST_F(DxfRead, FixtureFiles) {
  // Twelve 3D polylines on layer "LaserWeb" with vertices on another layer.
  const Lines poly = Fixture("dxf-dxfparser/polylines.dxf");
  const Lines items = dxfListItems(poly);
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[0], "1. Polygon L:LaserWeb");
  TDxfSettings s = Settings(12, 20, 0);
  s.Layers[3] = "LaserWeb, MY3DLAYER";
  const TDxfBuild b = dxfBuild(poly, s);
  EXPECT_EQ(b.Cm, 316);
  EXPECT_GT(b.Cr, 250);
  for (const TDxfSegment &seg : b.Segments) {
    EXPECT_EQ(seg.Layer, 130);
    EXPECT_GE(seg.X, 0) << Text(seg); // coordinates near zero written with exponents
  }

  // Board outlines with bulges: every LWPOLYLINE there is closed.
  for (const char *name : {"dxf-pcbtoolsext/ref_dxf_metric.dxf", "dxf-pcbtoolsext/outline.dxf"}) {
    const Lines lines = Fixture(name);
    const size_t n = dxfListItems(lines).size();
    ASSERT_GT(n, 0u) << name;
    const TDxfBuild ob = dxfBuild(lines, Settings(n, 20, 0));
    EXPECT_EQ(ob.Cr, ob.Cm) << name; // closed: one segment per vertex
  }
}

} // namespace

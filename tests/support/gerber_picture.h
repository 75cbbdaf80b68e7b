// A picture of a real board for the picture import tests and benchmark:
// renders a simple Gerber copper layer (inch or mm, circle, rectangle and
// obround apertures, linear draws, moves and flashes, no arcs or regions)
// black on white, the way a scanner or a CAD export would show it.
#pragma once

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

struct TGerberAperture {
  char shape = 'C';
  double w = 0, h = 0; // in the file's unit
};

// Renders the file at `dpi` into a `width` × `height` picture; the file
// point (originX, originY) (in inches) lands on the top-left pixel.
inline QImage RenderGerberPicture(const std::string &fileName, double dpi, int width, int height,
                                  double originX, double originY) {
  std::ifstream in(fileName, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::black);
  p.setPen(Qt::NoPen);

  std::map<int, TGerberAperture> apertures;
  double unit = 1.0, scale = 1.0e-4; // inches per file unit; file unit per coordinate step
  int current = 0;
  double x = 0, y = 0;
  const auto px = [&](double fx) { return (fx * unit - originX) * dpi; };
  const auto py = [&](double fy) { return (originY - fy * unit) * dpi; };
  std::string cmd;
  while (std::getline(ss, cmd, '*')) {
    while (!cmd.empty() && (cmd[0] == '%' || cmd[0] == '\r' || cmd[0] == '\n'))
      cmd.erase(0, 1);
    if (cmd.rfind("MOMM", 0) == 0)
      unit = 1 / 25.4;
    else if (cmd.rfind("FSLAX", 0) == 0 && cmd.size() > 6)
      scale = 1.0 / std::pow(10.0, cmd[6] - '0');
    else if (cmd.rfind("ADD", 0) == 0) {
      size_t i = 3;
      const int code = std::stoi(cmd.substr(i));
      while (i < cmd.size() && isdigit(uint8_t(cmd[i])))
        i++;
      TGerberAperture a;
      a.shape = cmd[i];
      const size_t comma = cmd.find(',', i), cross = cmd.find('X', i + 1);
      a.w = std::stod(cmd.substr(comma + 1));
      a.h = cross == std::string::npos ? a.w : std::stod(cmd.substr(cross + 1));
      apertures[code] = a;
    } else if (!cmd.empty() && (cmd[0] == 'X' || cmd[0] == 'Y' || cmd[0] == 'D' || cmd[0] == 'G')) {
      double nx = x, ny = y;
      int d = -1;
      for (size_t i = 0; i < cmd.size();) {
        const char letter = cmd[i++];
        size_t used = 0;
        const std::string rest = cmd.substr(i);
        if (rest.empty() || !(isdigit(uint8_t(rest[0])) || rest[0] == '-'))
          continue;
        const long v = std::stol(rest, &used);
        i += used;
        if (letter == 'X')
          nx = v * scale;
        else if (letter == 'Y')
          ny = v * scale;
        else if (letter == 'D')
          d = int(v);
      }
      const TGerberAperture &a = apertures[current];
      if (d >= 10) {
        current = d;
      } else if (d == 1) {
        QPen pen(Qt::black, std::max(1.0, a.w * unit * dpi), Qt::SolidLine,
                 a.shape == 'R' ? Qt::SquareCap : Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.drawLine(QPointF(px(x), py(y)), QPointF(px(nx), py(ny)));
        p.setPen(Qt::NoPen);
      } else if (d == 3) {
        const double w = a.w * unit * dpi, h = a.h * unit * dpi;
        const QRectF r(px(nx) - w / 2, py(ny) - h / 2, w, h);
        if (a.shape == 'C')
          p.drawEllipse(r);
        else if (a.shape == 'O')
          p.drawRoundedRect(r, std::min(w, h) / 2, std::min(w, h) / 2);
        else
          p.drawRect(r);
      }
      x = nx;
      y = ny;
    }
  }
  return img;
}

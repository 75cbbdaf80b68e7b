// Drawing of the board: the off-screen board picture MyBitmap (background,
// grid and height-map dots, every atom in two passes), the one routine that
// draws an atom on any canvas in its layer colours, the cursor crosshair and
// the black-on-white layer images written as Windows bitmap files.
// A canvas is a QPainter; colours are 0xBBGGRR numbers.
#pragma once

#include <cstdint>
#include <string>

#include <QColor>
#include <QImage>
#include <QRect>

#include "model/zk3atom.h"

class QPainter;

// Drawing colours.
constexpr uint32_t Color_Grid = 0x0000FF;   // grid dots without a height map
constexpr uint32_t Color_Cursor = 0x0000FF; // cursor crosshair
constexpr int32_t Width_Cursor = 1;
constexpr uint32_t Color_Select = 0x8080FF; // selected atoms
constexpr uint32_t Color_Light = 0xC0C0FF;  // the highlighted atom
constexpr uint32_t Color_Shadow = 0xC0C0C0; // atoms not yet done in the machine view

// Layer colours, normal and bright (mouse preview).
constexpr uint32_t Color_Cut = 0x800080;
constexpr uint32_t Color_mCut = 0xFF00FF;
constexpr uint32_t Color_Contour = 0x800080;
constexpr uint32_t Color_mContour = 0xFF00FF;
constexpr uint32_t Color_BContour = 0x008080;
constexpr uint32_t Color_mBContour = 0x00FFFF;
constexpr uint32_t Color_Copper = 0x008000;
constexpr uint32_t Color_mCopper = 0x00FF00;
constexpr uint32_t Color_BackCp = 0x000080;
constexpr uint32_t Color_mBackCp = 0x0000FF;
constexpr uint32_t Color_Label = 0x808080;
constexpr uint32_t Color_mLabel = 0x808080;
constexpr uint32_t Color_Point = 0xC0DCC0; // grip handles
constexpr uint32_t Color_mPoint = 0xC0DCC0;

// The off-screen board picture; empty until the first rebuild.
extern QImage MyBitmap;

// 0xBBGGRR to Qt's colour and back.
QColor TColorToQColor(uint32_t Colour);
uint32_t QRgbToTColor(QRgb rgb);

// Size of the board picture and of the layer images at the current zoom.
int32_t BitmapWidth();
int32_t BitmapHeight();

// Redraws MyBitmap whole: white, grid dots, atoms.
void RebuildBitmap();
// Draws every atom into MyBitmap (labels and grip handles last).
void DrawToBitmap();
// Redraws only the pixels of MyBitmap inside Area (all of it when the board
// picture's size changed): the drag steps of the editor need no more.
void RebuildBitmapRect(const QRect &Area);
// Pixels of the board picture that drawing the atom may touch (a little
// more, never less).
QRect AtomPixelBox(const tAtom &a);

// Draws one atom on the canvas. Colour_Normal and Color_Mouse ask for the
// layer's normal or bright colour; any other colour is used as it is.
void AddToCanvas(QPainter &Pic, uint32_t Colour, uint8_t Typ, uint8_t Layer, int32_t X, int32_t Y,
                 int32_t ToX, int32_t ToY, int32_t R, const std::string &Name);
void AddToCanvas(QPainter &Pic, uint32_t Colour, pAtom Atm);
// Colour of an atom on the board picture: layer colours, selection and the
// highlight; in the machine view the selection marks what is done.
uint32_t AtomColour(const tAtom &a);

// Crosshair through pixel (X, Y) over the whole board.
void DrawCursor(QPainter &Pic, int32_t X, int32_t Y);

// Draws the chosen layers black on white into a new picture of the board's
// size and saves it as a Windows bitmap under FileName, whatever its
// extension. False, with a Slovak reason, when it could not be written.
bool DrawToBitmapAndSaveTo(const std::string &FileName, bool aCut, bool aContour, bool aCopper,
                           bool aBackCp, bool aMarker, std::string *error = nullptr);

// Saves a picture as a Windows bitmap under FileName through the program's
// one file writer. False, with a Slovak reason, when it could not be written.
bool SaveBitmapAsBmp(const QImage &Img, const std::string &FileName, std::string *error = nullptr);

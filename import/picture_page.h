// The picture sheet of the Import page: conversions between the sheet's
// pixels and board units (read from the sheet's controls), and the copy of
// a picture into the tracer's pixel buffer and back.
#pragma once

#include <cstdint>

#include <QImage>

#include "import/qbitmaputilites.h"

class QFileDialog;

// The sheet's picture-open dialog.
QFileDialog *OpenImgDialog();

// Pixels to board units at the sheet's resolution, and back (64-bit
// products, truncated toward zero).
int32_t imgPixToiNum(int64_t Pix);
int32_t imgiNumToPix(int64_t Num);
// The cutter diameter in board units, and in pixels (the latter also shows
// both on status panels 1 and 2).
int32_t imgDrillToiNum();
int32_t imgDrillToPix();

// The picture as 32-bit pixels, and the buffer back as a picture that takes
// over its pixels (the buffer is left empty).
TPixelBuffer PictureToBuffer(const QImage &Picture);
QImage BufferToPicture(TPixelBuffer &&Buffer);

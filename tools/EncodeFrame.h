#pragma once

#include <string>

#include "render/BitmapFile.h"

class Bitmap;
class LogicalPlanes;

// A new frame of the kind's class made from a frame's logical pixels, or
// null with the reason in problem. What each class keeps of them:
//   16bit           the colours; alpha is dropped (every pixel opaque)
//   16bitAlpha      colours and alphas
//   16bitAlphaCrop  both, stored for the smallest rectangle holding every
//                   pixel whose alpha is not 0
//   Alpha           the alphas; colour is dropped (drawn in the tint)
//   RLE8, RLE16     both, run-length encoded (see RunLengthEncoder); RLE8
//                   fails on more than 255 colours unless quantize is set
Bitmap* EncodeFrame(const LogicalPlanes& planes, BitmapFile::Kind kind, bool quantize, std::string& problem);

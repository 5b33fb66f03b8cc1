// The waveform picture as a file: a Windows bitmap of 24-bit pixels, or a
// baseline 24-bit colour JPEG of quality 90. Both are written whole through
// a temporary file, so a failed save leaves no half-written picture.
#pragma once

#include <string>

#include "platform/drawing/canvas.h"
#include "platform/files/atomic_file.h"

namespace velmora {

// The bytes of a bottom-up 24-bit BMP file of the picture.
Bytes EncodeBmp(const TRgbImage& image);
// The bytes of a baseline JPEG of the picture; false (with `error`) when
// the encoder refuses.
bool EncodeJpeg(const TRgbImage& image, int quality, Bytes& out, std::string* error = nullptr);

bool SaveBmp(const std::string& path, const TRgbImage& image, std::string* error = nullptr);
bool SaveJpeg(const std::string& path, const TRgbImage& image, std::string* error = nullptr);

}  // namespace velmora

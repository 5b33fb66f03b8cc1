// The item drawing of the format lists StdDecodeCmb, AirDecodeCmb and
// cmbUserDefDecode: the gradient item bitmap, then "n: name" in white. The
// closed box shows its current item drawn the same way.
#pragma once

#include <QComboBox>

#include "platform/drawing/canvas.h"

namespace velmora {

// StdDecodeCmb and AirDecodeCmb: items numbered from 1. The bitmap's height
// is the item height.
void InstallFormatItemDrawing(QComboBox& combo, TRgbImage itemBitmap);

// cmbUserDefDecode: items numbered from 0, as the editor's list shows them.
void InstallUserDefItemDrawing(QComboBox& combo, TRgbImage itemBitmap);

}  // namespace velmora

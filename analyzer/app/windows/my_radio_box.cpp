/*
 * Reuses the check box's state and clicks, painting with PaintMyRadioBox instead.
 */
#include "my_radio_box.h"

namespace velmora {

TMyRadioBox::TMyRadioBox(QWidget* parent, const QString& caption) : TMyCheckBox(parent, caption) {}

void TMyRadioBox::paintEvent(QPaintEvent*) { PaintWith(PaintMyRadioBox); }

}  // namespace velmora

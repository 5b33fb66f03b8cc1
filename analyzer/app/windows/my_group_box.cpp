#include "my_group_box.h"

namespace velmora {

TMyGroupBox::TMyGroupBox(QWidget* parent, const QString& caption) : TOwnWidget(parent, caption) {}

void TMyGroupBox::paintEvent(QPaintEvent*) { PaintWith(PaintMyGroupBox); }

}  // namespace velmora

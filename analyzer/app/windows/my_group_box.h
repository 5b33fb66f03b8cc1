// A group box with a rounded dark-blue frame and a shadowed caption; a
// container for the controls placed on it.
#pragma once

#include "analyzer/app/windows/own_widget.h"

namespace velmora {

class TMyGroupBox : public TOwnWidget {
    Q_OBJECT
public:
    explicit TMyGroupBox(QWidget* parent = nullptr, const QString& caption = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    // The contents margins follow the frame: what lies in contentsRect()
    // shows inside it, clear of its lines.
    void TextChanged() override;
};

}  // namespace velmora

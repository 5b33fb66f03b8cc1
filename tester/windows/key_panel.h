// A placed key on the grid: a small panel, grey until its code arrives, red
// after. Its mouse events go to the main window.
#pragma once

#include <QLabel>
#include <functional>

namespace velmora {

class KeyPanel : public QLabel {
    Q_OBJECT
public:
    enum class MouseEvent { kDown, kMove, kUp };
    using Handler = std::function<void(KeyPanel*, MouseEvent, int x, int y)>;

    KeyPanel(QWidget* parent, int tag, Handler handler);

    int Tag() const { return tag_; }
    void SetReceived(bool red);
    bool IsRed() const { return red_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int tag_;
    Handler handler_;
    bool red_ = false;
};

// The grid surface: maroon lines every 80 by 29 pixels; clicks place keys.
class GridPaintBox : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<void(int x, int y)>;
    GridPaintBox(QWidget* parent, Handler handler);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Handler handler_;
};

}  // namespace velmora

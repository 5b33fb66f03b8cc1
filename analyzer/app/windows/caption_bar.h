// The main window's own caption bar: the painted banner strip and the
// arithmetic of its window commands.
#pragma once

#include <QWidget>
#include <functional>

#include "analyzer/app/core/ui_texts.h"
#include "platform/drawing/canvas.h"

namespace velmora {

inline constexpr TColor kCaptionBlue = 0xE15400;  // red 0, green 84, blue 225
inline constexpr TColor kCaptionRed = 0x0000FF;

// The banner's top on a bar `barHeight` high whose "H" is `textHeight` high.
constexpr int BannerTop(int barHeight, int textHeight) { return (barHeight - textHeight) / 2 + 1; }
inline constexpr int kBannerLeft = 6;

// The top-left corner that centres a window of the given size on the screen.
constexpr TPoint CentredOrigin(int screenWidth, int screenHeight, int width, int height)
{
    return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

// PaintBox1: the gradient strip with the banner; dragging with the left
// button moves the window, a double click restores and centres it. The move
// starts with the first movement of the held button, not with the press: a
// desktop that takes over the pointer for a move would otherwise swallow the
// second click of a double click.
class TCaptionPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TCaptionPaintBox(QWidget* parent = nullptr);

    // The banner and its font follow the language; read on every paint.
    const UiTexts* Texts = nullptr;

    // Starts the move; true when the desktop took it over, otherwise the
    // strip moves the window itself while the button is held.
    std::function<bool()> OnLeftPress;
    std::function<void()> OnDoubleClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;   // the left button went down here and is held
    bool dragging_ = false;  // the strip moves the window itself
    QPoint dragStart_, windowStart_;
    TFont font_{"宋体", 9, 0xFFFFFF};
};

// pnlCaptionParent: the blue bar with a raised inner bevel.
class TCaptionPanel : public QWidget {
    Q_OBJECT
public:
    explicit TCaptionPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora

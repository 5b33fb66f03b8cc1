// The about box, which also stands as the splash while the program starts:
// a borderless picture, always on top, with two link rows near the bottom.
#pragma once

#include <QLabel>
#include <QWidget>

namespace velmora {

class IWindowServices;

enum class AboutClick { Mail, HomePage, Close };

// What a click at (x, y) of the picture does.
constexpr AboutClick AboutClickTarget(int x, int y)
{
    if (x >= 18 && x < 250 && y >= 301 && y <= 314) return AboutClick::Mail;
    if (x >= 18 && x < 250 && y >= 315 && y <= 328) return AboutClick::HomePage;
    return AboutClick::Close;
}

// The hand pointer shows over the two link rows and the line between them.
constexpr bool AboutHandCursor(int x, int y) { return x >= 18 && x < 250 && y > 300 && y < 330; }

inline constexpr int kAboutWidth = 263;
inline constexpr int kAboutHeight = 384;

class TfmAbout : public QWidget {
    Q_OBJECT
public:
    explicit TfmAbout(IWindowServices& services, QWidget* parent = nullptr);

    void Image1MouseDown(int x, int y);
    void Image1MouseMove(int x, int y);

    QLabel* Label1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    IWindowServices& services_;
    QPixmap picture_;
};

// The links as the help menu and the about box open them.
QString HomePageLink();
QString SupportMailLink();

}  // namespace velmora

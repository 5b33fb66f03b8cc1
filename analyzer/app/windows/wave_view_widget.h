// The waveform view of the main window: the picture Image1 (751 × 335, drawn
// into its own bitmap) with ScrollBar1 under it. It keeps the view state
// (scroll, zoom, markers, mouse mode, drawing switches, colours, font, texts)
// and works on the lanes its owner lends it.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "analyzer/app/core/channel.h"
#include "analyzer/app/view/wave_view.h"
#include "analyzer/app/view/wave_view_input.h"
#include "platform/files/file_dialog_request.h"

class QScrollBar;

namespace velmora {

class TLaneMenu;

// The picture of a 32-bit bitmap as packed RGB rows.
TRgbImage RgbImageOf(const QImage& image);

// The services the owner gives the view.
struct TWaveViewServices {
    // Decodes a lane after a drop (TfmMain.DecodeChannel): no tester message, no list line.
    std::function<void(int lane)> DecodeChannel;
    // Lane menu N12: add the lane's record to the library.
    std::function<void(int lane)> AddToLibrary;
    // The save-picture dialog (kBmpFilter with "BMP", or kJpegFilter with no
    // default extension): the chosen path, nullopt when cancelled.
    std::function<std::optional<std::string>(const TFileDialogRequest&)> SavePictureDialog;
    // An information box with the product title.
    std::function<void(const std::string& text)> ShowMessage;
    // The averaging tolerance box (Edit7) and what to do when it holds no integer.
    std::function<std::string()> ToleranceText;
    BadToleranceHandler OnBadTolerance;
};

inline constexpr const char* kSaveFailedText = "存盘失败.";
inline constexpr const char* kBmpFilter = "Bitmaps (*.bmp)|*.bmp";
inline constexpr const char* kJpegFilter = "JPEG Image File (*.jpg)|*.jpg";
// The drag of a lane carries this format; its data is the lane number.
inline constexpr const char* kLaneDragMime = "application/x-velmora-lane";

// Image1: shows the bitmap and passes mouse and drop events to the view.
class TWaveImage : public QWidget {
public:
    explicit TWaveImage(class TWaveViewWidget& view, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TWaveViewWidget& view_;
};

class TWaveViewWidget : public QWidget {
    Q_OBJECT
public:
    TWaveViewWidget(TChannels& lanes, TWaveViewServices services, QWidget* parent = nullptr);
    ~TWaveViewWidget() override;

    TWaveImage* Image1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    TLaneMenu* PopupMenu1 = nullptr;

    // --- drawing ---------------------------------------------------------
    void RedrawWave();
    const QImage& Bitmap() const { return bitmap_; }
    TWaveViewState ViewState() const;

    // Sets the scroll range for the current zoom with leftTimeUs at x = 5.
    void UpdateScrollBar(int64_t leftTimeUs);
    int ScrollTag() const { return scrollTag_; }
    void ScrollBar1Change();

    // --- zoom (cmbZoom; the left-edge time stays put) --------------------
    int ZoomIndex() const { return zoomIndex_; }
    int32_t Factor() const { return ZoomTable[static_cast<size_t>(zoomIndex_)]; }
    void ZoomIn();                      // ToolButton3
    void ZoomOut();                     // ToolButton4
    void Zoom100();                     // ToolButton5
    void cmbZoomChange(int index);      // the user chose an item

    // --- view switches ---------------------------------------------------
    void SetMouseMode(TMouseMode mode);
    void SetInvert(bool on);            // Invert
    void SetCodeAnalysis(bool on);      // MyCheckBox1
    void SetColors(const TWaveColors& colors);
    const TWaveColors& Colors() const { return colors_; }
    void SetWaveFont(const TFont& font);
    void SetTexts(const TWaveTexts& texts, const std::string& sChannel);

    int32_t CursorA() const { return cursorA_; }
    int32_t CursorB() const { return cursorB_; }
    int CurrentChannel() const { return currentChannel_; }
    const std::string& Hint() const { return hint_; }
    bool DragPending() const { return dragPending_; }

    // --- mouse -----------------------------------------------------------
    void Image1MouseDown(TPressButton button, int x, int y, QPoint globalPos);
    void Image1MouseMove(int x, int y, QPoint globalPos);
    void Image1MouseUp();
    // Starts the pending lane drag (the first movement with the button held).
    void BeginLaneDrag();

    // --- lane menu commands ----------------------------------------------
    void PreparePopupMenu1(int lane);
    void N5Click(TChannelMode mode);
    void C1Click();
    void N26Click();
    void N13Click();
    void N24Click();
    void N12Click();
    // A lane dropped at pixel row y of the picture.
    void Image1DragDrop(int y);
    void BMP1Click();
    void BMPS1Click();

signals:
    void ZoomIndexChanged(int index);   // so cmbZoom shows the index

private:
    void ApplyZoom(int index);
    void RefreshLane(int lane);
    std::string ToleranceText() const;
    void SavePicture(bool jpeg);

    TChannels& lanes_;
    TWaveViewServices services_;
    QImage bitmap_;
    int zoomIndex_ = kDefaultZoomIndex;
    int32_t scrollTag_ = ZoomTable[kDefaultZoomIndex];
    int32_t cursorA_ = kNoMarker;
    int32_t cursorB_ = kNoMarker;
    int currentChannel_ = 0;
    TMouseMode mouseMode_ = TMouseMode::tbNormal;
    bool invert_ = false;
    bool codeAnalysis_ = false;
    TWaveColors colors_;
    TFont font_{"隶书", 9, 0};
    TWaveTexts texts_;
    std::string sChannel_ = "通道";
    std::string hint_;
    bool dragPending_ = false;
    // Text extents by font and text: a redraw measures every level's
    // duration text, and most of them repeat.
    std::unordered_map<std::string, TSize> extents_;
};

}  // namespace velmora

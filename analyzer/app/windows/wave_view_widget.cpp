/*
 * Hosts the waveform picture and its scrollbar. TWaveImage only paints the shared bitmap and
 * forwards mouse and drop events to TWaveViewWidget. TWaveViewWidget keeps the view state and
 * repaints the whole bitmap through velmora::RedrawWave after each change. Setters and lane-menu
 * commands change state or the borrowed lanes, then redraw. A press may arm dragPending_, and the
 * first move with the left button held starts a QDrag. A drop copies the current lane's raw data
 * into the lane under the drop row, refreshes that lane and asks the owner to decode it.
 */
#include "wave_view_widget.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <cstring>

#include "analyzer/app/windows/hint_timing.h"
#include "analyzer/app/windows/lane_menu.h"
#include "platform/drawing/picture_files.h"
#include "platform/qt/qpainter_canvas.h"

namespace velmora {

namespace {

// Maps Qt buttons onto the three press kinds the press logic knows; middle and extra buttons all
// become mbOther.
TPressButton ButtonOf(Qt::MouseButton b)
{
    if (b == Qt::LeftButton) return TPressButton::mbLeft;
    if (b == Qt::RightButton) return TPressButton::mbRight;
    return TPressButton::mbOther;
}

}  // namespace

TRgbImage RgbImageOf(const QImage& image)
{
    // Converting first gives three bytes per pixel whatever the source format was. Rows are copied
    // one at a time because QImage pads each scan line to 4 bytes: a 751-wide row holds 2253 pixel
    // bytes but takes 2256 in the image.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    TRgbImage out;
    out.Width = rgb.width();
    out.Height = rgb.height();
    const size_t row = static_cast<size_t>(out.Width) * 3;
    out.Pixels.resize(row * static_cast<size_t>(out.Height));
    for (int y = 0; y < out.Height; ++y)
        std::memcpy(out.Pixels.data() + row * static_cast<size_t>(y), rgb.constScanLine(y), row);
    return out;
}

// --- Image1 --------------------------------------------------------------

TWaveImage::TWaveImage(TWaveViewWidget& view, QWidget* parent) : QWidget(parent), view_(view)
{
    setObjectName("Image1");
    setFixedSize(kWaveWidth, kWaveHeight);
    setMouseTracking(true);
    setAcceptDrops(true);
    // The paint event covers every pixel from the bitmap, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TWaveImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, view_.Bitmap());
}

void TWaveImage::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // Positions are in Image1's own pixels, the coordinates the bitmap is drawn in; the global
    // position only places the lane menu.
    view_.Image1MouseDown(ButtonOf(event->button()), pos.x(), pos.y(), event->globalPosition().toPoint());
}

void TWaveImage::mouseMoveEvent(QMouseEvent* event)
{
    // Threshold 0: the drag starts with the first movement while the button is held.
    if (view_.DragPending() && (event->buttons() & Qt::LeftButton)) {
        // BeginLaneDrag clears dragPending_ before the drag runs, so later moves do not start a
        // second drag and this move gives no hint.
        view_.BeginLaneDrag();
        return;
    }
    const QPoint pos = event->position().toPoint();
    view_.Image1MouseMove(pos.x(), pos.y(), event->globalPosition().toPoint());
}

void TWaveImage::mouseReleaseEvent(QMouseEvent*) { view_.Image1MouseUp(); }

void TWaveImage::dragEnterEvent(QDragEnterEvent* event)
{
    // Only lane drags are accepted; anything else dragged over the picture is refused.
    if (event->mimeData()->hasFormat(kLaneDragMime)) event->acceptProposedAction();
}

void TWaveImage::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasFormat(kLaneDragMime)) event->acceptProposedAction();
}

void TWaveImage::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(kLaneDragMime)) return;
    event->acceptProposedAction();
    // Only the row is passed on: the source lane is currentChannel_ as set by the press that began
    // the drag, and the lane number carried in the mime data is not read.
    view_.Image1DragDrop(event->position().toPoint().y());
}

// --- the view ------------------------------------------------------------

TWaveViewWidget::TWaveViewWidget(TChannels& lanes, TWaveViewServices services, QWidget* parent)
    : QWidget(parent), lanes_(lanes), services_(std::move(services)),
      bitmap_(kWaveWidth, kWaveHeight, QImage::Format_RGB32)
{
    // Zero margins and spacing keep the scrollbar flush under the picture, both exactly kWaveWidth
    // wide.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Image1 = new TWaveImage(*this, this);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName("ScrollBar1");
    ScrollBar1->setFixedWidth(kWaveWidth);
    layout->addWidget(Image1);
    layout->addWidget(ScrollBar1);
    // Value changes from the user redraw at once; UpdateScrollBar blocks this signal while it sets
    // up the bar.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });

    PopupMenu1 = new TLaneMenu(this);
    connect(PopupMenu1, &TLaneMenu::ModeChosen, this, [this](TChannelMode m) { N5Click(m); });
    connect(PopupMenu1->N12, &QAction::triggered, this, [this] { N12Click(); });
    connect(PopupMenu1->C1, &QAction::triggered, this, [this] { C1Click(); });
    connect(PopupMenu1->N26, &QAction::triggered, this, [this] { N26Click(); });
    connect(PopupMenu1->N13, &QAction::triggered, this, [this] { N13Click(); });
    connect(PopupMenu1->N24, &QAction::triggered, this, [this] { N24Click(); });
    connect(PopupMenu1->BMP1, &QAction::triggered, this, [this] { BMP1Click(); });
    connect(PopupMenu1->BMPS1, &QAction::triggered, this, [this] { BMPS1Click(); });

    // The range is set before the first draw because ViewState reads the scroll position back from
    // ScrollBar1.
    UpdateScrollBar(0);
    RedrawWave();
}

TWaveViewWidget::~TWaveViewWidget() = default;

// Takes a snapshot for the drawing and input functions. The scroll position is not stored
// separately; it is read from the bar each time.
TWaveViewState TWaveViewWidget::ViewState() const
{
    TWaveViewState v;
    v.Width = bitmap_.width();
    v.Height = bitmap_.height();
    v.Scroll = ScrollBar1->value();
    v.Factor = Factor();
    v.CursorA = cursorA_;
    v.CursorB = cursorB_;
    v.Invert = invert_;
    v.CodeAnalysis = codeAnalysis_;
    v.MeasureMode = mouseMode_ == TMouseMode::tbTest;
    v.Colors = colors_;
    v.Font = font_;
    return v;
}

void TWaveViewWidget::RedrawWave()
{
    {
        // The painter must finish before update() so Image1 paints a complete bitmap; the inner
        // block destroys painter and canvas first.
        QPainter painter(&bitmap_);
        QPainterCanvas canvas(painter, &extents_);
        velmora::RedrawWave(canvas, lanes_, ViewState(), texts_);
    }
    Image1->update();
}

void TWaveViewWidget::UpdateScrollBar(int64_t leftTimeUs)
{
    const TScrollSetup setup = ScrollSetupFor(lanes_, leftTimeUs, Factor(), bitmap_.width());
    // ApplyZoom turns a bar value back into microseconds by multiplying by scrollTag_, so the tag
    // must stay paired with the range it was computed with.
    scrollTag_ = setup.Tag;
    // Range and position in one step: the caller redraws afterwards.
    const QSignalBlocker block(ScrollBar1);
    ScrollBar1->setRange(setup.Min, setup.Max);
    ScrollBar1->setValue(setup.Position);
    ScrollBar1->setSingleStep(setup.SmallChange);
    ScrollBar1->setPageStep(setup.LargeChange);
}

void TWaveViewWidget::ScrollBar1Change() { RedrawWave(); }

void TWaveViewWidget::ApplyZoom(int index)
{
    // Indexes outside the zoom table are ignored.
    if (index < 0 || index >= kZoomSteps) return;
    // The left-edge time is read with the old tag before zoomIndex_ changes. For example, value 40
    // with tag 1000 keeps 40000 µs at the left edge under the new factor.
    const int64_t leftTimeUs = static_cast<int64_t>(ScrollBar1->value()) * scrollTag_;
    const bool changed = index != zoomIndex_;
    zoomIndex_ = index;
    UpdateScrollBar(leftTimeUs);
    RedrawWave();
    // Choosing the current index again redraws but emits nothing, so echoing the signal back into
    // the combo stops there.
    if (changed) emit ZoomIndexChanged(zoomIndex_);
}

void TWaveViewWidget::ZoomIn()
{
    // At either end of the table the guard leaves the view untouched.
    if (zoomIndex_ > 0) ApplyZoom(ZoomInIndex(zoomIndex_));
}

void TWaveViewWidget::ZoomOut()
{
    if (zoomIndex_ < kZoomSteps - 1) ApplyZoom(ZoomOutIndex(zoomIndex_));
}

void TWaveViewWidget::Zoom100() { ApplyZoom(kDefaultZoomIndex); }

void TWaveViewWidget::cmbZoomChange(int index) { ApplyZoom(index); }

void TWaveViewWidget::SetMouseMode(TMouseMode mode)
{
    mouseMode_ = mode;
    // Changing mode drops an armed drag, so a press made in the old mode cannot start a drag in
    // the new one.
    dragPending_ = false;
    RedrawWave();
}

void TWaveViewWidget::SetInvert(bool on)
{
    invert_ = on;
    RedrawWave();
}

void TWaveViewWidget::SetCodeAnalysis(bool on)
{
    codeAnalysis_ = on;
    RedrawWave();
}

void TWaveViewWidget::SetColors(const TWaveColors& colors)
{
    colors_ = colors;
    // The hint window takes the hint colour.
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, ToQColor(colors_.HintColor));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    // QToolTip's palette is application-wide, so this colours every tooltip, not only the wave
    // hints.
    QToolTip::setPalette(palette);
    RedrawWave();
}

void TWaveViewWidget::SetWaveFont(const TFont& font)
{
    font_ = font;
    RedrawWave();
}

void TWaveViewWidget::SetTexts(const TWaveTexts& texts, const std::string& sChannel)
{
    texts_ = texts;
    sChannel_ = sChannel;
    RedrawWave();
}

// --- mouse ---------------------------------------------------------------

void TWaveViewWidget::Image1MouseDown(TPressButton button, int x, int y, QPoint globalPos)
{
    // PressOutcomeAt decides everything from mode, button, position and a view snapshot. Only the
    // fields it fills are applied, so a press may move one marker and leave the other.
    const TPressOutcome out = PressOutcomeAt(mouseMode_, button, x, y, ViewState(), lanes_);
    if (out.CursorA) cursorA_ = *out.CursorA;
    if (out.CursorB) cursorB_ = *out.CursorB;
    if (out.CurrentChannel) currentChannel_ = *out.CurrentChannel;
    // Assigned on every press, so a press that begins no drag also cancels an older one.
    dragPending_ = out.BeginDrag;
    if (out.Redraw) RedrawWave();
    if (out.OpenLaneMenu) {
        // The menu is prepared for currentChannel_, which this same press may just have changed.
        PreparePopupMenu1(currentChannel_);
        PopupMenu1->popup(globalPos);
    }
}

void TWaveViewWidget::Image1MouseMove(int x, int y, QPoint globalPos)
{
    const std::optional<int> lane = HintLaneAt(y);
    if (!lane) return;  // below the lanes the last hint stays
    const TWaveRecord& display = lanes_[static_cast<size_t>(*lane)].Display;
    hint_ = PointerHint(display, TimeOfPixel(x, ViewState()), cursorA_, cursorB_, texts_);
    const QString text = QString::fromStdString(hint_);
    // The text becomes Image1's tooltip and is also shown at once through ShowHint.
    Image1->setToolTip(text);
    ShowHint(globalPos, text, Image1);
}

// Releasing without moving disarms the drag, so the next move only updates the hint.
void TWaveViewWidget::Image1MouseUp() { dragPending_ = false; }

void TWaveViewWidget::BeginLaneDrag()
{
    dragPending_ = false;
    auto* mime = new QMimeData;
    // The payload is the lane number as decimal text.
    mime->setData(kLaneDragMime, QByteArray::number(currentChannel_));
    auto* drag = new QDrag(Image1);
    drag->setMimeData(mime);
    // exec blocks until the drag ends, so a drop back onto Image1 runs Image1DragDrop inside this
    // call; copy is the default action.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

// --- lane menu -----------------------------------------------------------

void TWaveViewWidget::PreparePopupMenu1(int lane)
{
    PopupMenu1->ApplyState(LaneMenuStateFor(lanes_, lane, sChannel_));
}

std::string TWaveViewWidget::ToleranceText() const
{
    // Without a tolerance source from the owner, the default text is used.
    return services_.ToleranceText ? services_.ToleranceText() : std::string(kDefaultAverageToleranceText);
}

void TWaveViewWidget::RefreshLane(int lane)
{
    RefreshChannel(lanes_[static_cast<size_t>(lane)], ToleranceText(), services_.OnBadTolerance);
}

void TWaveViewWidget::N5Click(TChannelMode mode)
{
    // Menu commands act on currentChannel_, the lane the menu was prepared for.
    lanes_[static_cast<size_t>(currentChannel_)].SourceMode = mode;
    RedrawWave();
}

void TWaveViewWidget::C1Click()
{
    ClearChannel(lanes_[static_cast<size_t>(currentChannel_)]);
    RedrawWave();
}

void TWaveViewWidget::N26Click()
{
    ClearAllChannels(lanes_);
    RedrawWave();
}

void TWaveViewWidget::N13Click()
{
    ToggleAverage(lanes_[static_cast<size_t>(currentChannel_)], ToleranceText(), services_.OnBadTolerance);
    RedrawWave();
}

void TWaveViewWidget::N24Click()
{
    RefreshAllChannels(lanes_, ToleranceText(), services_.OnBadTolerance);
    RedrawWave();
}

void TWaveViewWidget::N12Click()
{
    // Without an owner service this item does nothing.
    if (services_.AddToLibrary) services_.AddToLibrary(currentChannel_);
}

void TWaveViewWidget::Image1DragDrop(int y)
{
    const std::optional<int> target = DropTargetLane(currentChannel_, y);
    // A row with no target lane ends the drop, after it has already been accepted.
    if (!target) return;
    TChannel& lane = lanes_[static_cast<size_t>(*target)];
    // Only Raw is copied; RefreshLane rebuilds the target's display data with the current
    // tolerance, then the owner decodes it.
    lane.Raw = lanes_[static_cast<size_t>(currentChannel_)].Raw;
    RefreshLane(*target);
    if (services_.DecodeChannel) services_.DecodeChannel(*target);
    RedrawWave();
}

void TWaveViewWidget::SavePicture(bool jpeg)
{
    if (!services_.SavePictureDialog) return;
    // BMP asks for the default extension "BMP"; JPEG gives none, so nothing is appended to a name
    // typed without one.
    const TFileDialogRequest dialog = jpeg ? TFileDialogRequest{kJpegFilter, ""} : TFileDialogRequest{kBmpFilter, "BMP"};
    // The dialog adds the default extension to a name typed without one.
    const std::optional<std::string> path = services_.SavePictureDialog(dialog);
    if (!path || path->empty()) return;  // cancelled
    // The saved picture is the bitmap as last drawn, not a fresh render.
    const TRgbImage picture = RgbImageOf(bitmap_);
    const bool saved = jpeg ? SaveJpeg(*path, picture) : SaveBmp(*path, picture);
    // A failed save is reported only when the owner supplied a message service.
    if (!saved && services_.ShowMessage) services_.ShowMessage(kSaveFailedText);
}

void TWaveViewWidget::BMP1Click() { SavePicture(false); }
void TWaveViewWidget::BMPS1Click() { SavePicture(true); }

}  // namespace velmora

// The lane menu PopupMenu1: the title, the six source modes as one radio
// group, and the lane commands. The menu only shows state and reports the
// chosen item; the waveform view carries the commands out.
#pragma once

#include <QMenu>
#include <array>
#include <optional>
#include <string>

#include "analyzer/app/core/channel.h"

class QAction;
class QActionGroup;

namespace velmora {

// What the menu shows for a lane, worked out without widgets.
struct TLaneMenuState {
    std::string Caption;                        // Caption1: sChannel and the lane number 1..4
    std::optional<TChannelMode> CheckedMode;    // none when SourceMode lies outside 0..5
    bool AddToLibraryEnabled = false;           // N12: the lane's Raw has levels
    bool ClearEnabled = false;                  // C1: the same
    bool ClearAllEnabled = false;               // N26: any lane's Raw has levels
    bool ShowAverageChecked = false;            // N13
};

TLaneMenuState LaneMenuStateFor(const TChannels& lanes, int lane, const std::string& sChannel);

// Mode items in menu order with their Tag and built-in caption.
struct TModeItem {
    const char* Name;
    TChannelMode Mode;
    const char* Caption;
};
inline constexpr std::array<TModeItem, 6> kModeItems = {{
    {"N5", TChannelMode::cmDisabled, "无效"},
    {"N6", TChannelMode::cmSampler, "采样器"},
    {"N10", TChannelMode::cmHistory, "历史记录"},
    {"N7", TChannelMode::cmFile, "文件(&F)"},
    {"N8", TChannelMode::cmLibrary, "收藏夹(&L)"},
    {"N9", TChannelMode::cmScroll, "滚动(&R)"},
}};

class TLaneMenu : public QMenu {
    Q_OBJECT
public:
    explicit TLaneMenu(QWidget* parent = nullptr);

    void ApplyState(const TLaneMenuState& state);

    // The items by their names (object names as well, so the language switch
    // finds them): Caption1, N5..N9, N10, N12, C1, N26, N13, N24, BMP1, BMPS1.
    QAction* Caption1 = nullptr;
    std::array<QAction*, 6> ModeActions{};
    QAction* N12 = nullptr;
    QAction* C1 = nullptr;
    QAction* N26 = nullptr;
    QAction* N13 = nullptr;
    QAction* N24 = nullptr;
    QAction* BMP1 = nullptr;
    QAction* BMPS1 = nullptr;

signals:
    void ModeChosen(velmora::TChannelMode mode);  // N5Click with the item's Tag

private:
    QAction* AddItem(const char* name, const char* caption);
    QActionGroup* modeGroup_ = nullptr;
};

}  // namespace velmora

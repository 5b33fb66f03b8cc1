/*
 * Works out the lane menu's state from the lane data without widgets, then builds the menu and
 * updates it. LaneMenuStateFor yields a TLaneMenuState, and ApplyState copies that state onto the
 * actions the constructor built. The six mode actions form one exclusive group, and each reports
 * its own mode through ModeChosen when triggered.
 */
#include "lane_menu.h"

#include <QAction>
#include <QActionGroup>

namespace velmora {

TLaneMenuState LaneMenuStateFor(const TChannels& lanes, int lane, const std::string& sChannel)
{
    TLaneMenuState state;
    // A lane outside 0..kChannelCount-1 gives the default state: an empty caption, no mode
    // checked, every command disabled and show-average unchecked.
    if (lane < 0 || lane >= kChannelCount) return state;
    const TChannel& ch = lanes[static_cast<size_t>(lane)];
    // Lanes are shown from 1, so lane 0 with sChannel "CH" gives "CH1".
    state.Caption = sChannel + std::to_string(lane + 1);
    state.CheckedMode = ChannelModeFromValue(static_cast<int32_t>(ch.SourceMode));
    state.AddToLibraryEnabled = ValidLevelCount(ch.Raw) > 0;
    state.ClearEnabled = state.AddToLibraryEnabled;
    // The loop includes the chosen lane, so ClearAllEnabled is true whenever ClearEnabled is.
    for (const TChannel& other : lanes)
        if (ValidLevelCount(other.Raw) > 0) state.ClearAllEnabled = true;
    state.ShowAverageChecked = ch.ShowAverage;
    return state;
}

TLaneMenu::TLaneMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName("PopupMenu1");
    Caption1 = AddItem("Caption1", "");
    Caption1->setEnabled(false);
    addSeparator()->setObjectName("N3");
    modeGroup_ = new QActionGroup(this);
    modeGroup_->setExclusive(true);
    for (size_t i = 0; i < kModeItems.size(); ++i) {
        QAction* a = AddItem(kModeItems[i].Name, kModeItems[i].Caption);
        a->setCheckable(true);
        a->setData(static_cast<int>(kModeItems[i].Mode));  // the Tag
        modeGroup_->addAction(a);
        ModeActions[i] = a;
        const TChannelMode mode = kModeItems[i].Mode;
        // The mode is captured by value, so each action reports its own entry of kModeItems.
        connect(a, &QAction::triggered, this, [this, mode] { emit ModeChosen(mode); });
    }
    addSeparator()->setObjectName("N4");
    N12 = AddItem("N12", "添加到收藏夹(&A)");
    C1 = AddItem("C1", "清除(&C)");
    N26 = AddItem("N26", "全部清除");
    addSeparator()->setObjectName("N11");
    N13 = AddItem("N13", "显示平均值");
    N13->setCheckable(true);
    N24 = AddItem("N24", "刷新(&R)");
    addSeparator()->setObjectName("N25");
    BMP1 = AddItem("BMP1", "当前波形窗存为BMP图象(&S)");
    BMPS1 = AddItem("BMPS1", "当前波形窗存为JPEG图象");
}

QAction* TLaneMenu::AddItem(const char* name, const char* caption)
{
    QAction* a = addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void TLaneMenu::ApplyState(const TLaneMenuState& state)
{
    Caption1->setText(QString::fromStdString(state.Caption));
    // A mode outside the six leaves no item checked.
    modeGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (size_t i = 0; i < kModeItems.size(); ++i)
        ModeActions[i]->setChecked(state.CheckedMode && *state.CheckedMode == kModeItems[i].Mode);
    // Exclusive is restored after the update, so a user's pick again leaves exactly one mode
    // checked.
    modeGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    N12->setEnabled(state.AddToLibraryEnabled);
    C1->setEnabled(state.ClearEnabled);
    // Only the enable states and the check mark change here; the command captions stay as the
    // constructor set them.
    N26->setEnabled(state.ClearAllEnabled);
    N13->setChecked(state.ShowAverageChecked);
}

}  // namespace velmora

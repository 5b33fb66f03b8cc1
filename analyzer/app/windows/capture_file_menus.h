// Capture files through the tool bar: ToolButton11 opens PopupMenu2 (N14..N17,
// open a *.wir file into lane 1..4), ToolButton2 opens PopupMenu3 (N18, N21,
// N31, N41, save lane 1..4 as a *.wir file).
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <array>
#include <optional>
#include <string>

#include "analyzer/app/core/capture_file.h"
#include "analyzer/app/core/channel.h"

class QAction;
class QMenu;
class QToolButton;

namespace velmora {

class IWindowServices;
class TCaptureRoad;
class TFileBrowserPage;

inline constexpr const char* kCaptureFileFilter = "波形文件(*.wir)|*.wir";
inline constexpr const char* kCaptureFileExt = "wir";

// The path a dialog chose, as the file system spells it (LocalNameOf); empty,
// after a line on standard error, when more than one name shows as it does.
std::string LocalPath(const QString& path);

// A capture file read for the lanes: the record, or nullopt after the refusal
// was told the user once. A file that cannot be read is told only when
// `reportUnreadable` is set (the menu stays silent, the browser does not).
std::optional<TWaveRecord> ReadCaptureForLanes(const std::string& path, IWindowServices& services,
                                               bool reportUnreadable);

// The screen point under the button's bottom-left corner, where its menu opens.
QPoint BelowLeftCorner(const QToolButton& button);

// What the capture file menus reach of the main window.
struct TCaptureFileControls {
    QToolButton& ToolButton11;  // opens PopupMenu2
    QToolButton& ToolButton2;   // opens PopupMenu3
    QMenu& PopupMenu2;
    QMenu& PopupMenu3;
    const std::array<QAction*, kChannelCount>& OpenLaneItems;  // N14 .. N17
    const std::array<QAction*, kChannelCount>& SaveLaneItems;  // N18, N21, N31, N41
    TChannels& Channels;
    TCaptureRoad& Road;                       // where an opened file goes
    TFileBrowserPage* FileBrowser = nullptr;  // lists a file saved into its folder
};

class TCaptureFileMenus : public QObject {
public:
    TCaptureFileMenus(const TCaptureFileControls& controls, IWindowServices& services, QObject* parent);

    void ToolButton11Click();
    void ToolButton2Click();
    // The save items are enabled only for lanes with levels.
    void PreparePopupMenu3();
    void N14Click(int lane);  // open into a lane (the item's Tag)
    void N18Click(int lane);  // save a lane (the item's Tag)

private:
    const TCaptureFileControls c_;
    IWindowServices& services_;
};

}  // namespace velmora

// Lists a lane can be dropped on (lbLib, FileListBox1): they accept a lane
// dragged from the waveform and nothing else, so a file dragged in from the
// desktop never runs a lane command.
#pragma once

#include <QAbstractItemView>
#include <functional>

namespace velmora {

// `onDrop` runs once for every lane dropped on `view`.
void AcceptLaneDrops(QAbstractItemView& view, std::function<void()> onDrop);

}  // namespace velmora

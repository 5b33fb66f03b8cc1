// A waveform view over four lanes with recording fakes for the owner's services.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analyzer/app/core/channel.h"
#include "analyzer/app/windows/wave_view_widget.h"

namespace velmora::test {

inline TWaveRecord RecordOf(std::vector<int32_t> durations)
{
    return MakeCaptureRecord(durations, TCaptureDate{2024, 3, 5}, TCaptureTime{10, 12, 0, 0});
}

// Lane contents as a capture leaves them: Raw taken, Display refreshed.
inline void Fill(TChannel& lane, std::vector<int32_t> durations)
{
    lane.Raw = RecordOf(std::move(durations));
    RefreshChannel(lane, 200);
}

struct WaveViewFixture {
    TChannels lanes = MakeChannels();
    std::vector<int> decoded;
    std::vector<int> addedToLibrary;
    std::vector<std::string> messages;
    std::vector<TFileDialogRequest> dialogs;
    std::optional<std::string> chosenPath;  // what the user types into the save dialog
    TWaveViewWidget view{lanes, Services()};

    TWaveViewServices Services()
    {
        TWaveViewServices s;
        s.DecodeChannel = [this](int lane) { decoded.push_back(lane); };
        s.AddToLibrary = [this](int lane) { addedToLibrary.push_back(lane); };
        s.SavePictureDialog = [this](const TFileDialogRequest& d) -> std::optional<std::string> {
            dialogs.push_back(d);
            if (!chosenPath) return std::nullopt;
            return WithDefaultExtension(*chosenPath, d.DefaultExt);  // as the desktop's dialog answers
        };
        s.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        s.ToleranceText = [] { return std::string("200"); };
        return s;
    }
};

}  // namespace velmora::test

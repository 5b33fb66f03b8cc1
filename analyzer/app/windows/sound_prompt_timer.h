// The spoken key code on the main window's Timer1: every 100 ms the next
// character's clip is offered to the player, which starts it only when the
// clip before has ended.
#pragma once

#include <QObject>
#include <QTimer>
#include <string_view>

#include "analyzer/app/core/sound_prompt.h"
#include "platform/devices/sound_player.h"

namespace velmora {

class TSoundPromptTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kInterval = 100;  // ms

    // `player` must outlive this object.
    explicit TSoundPromptTimer(ISoundPlayer& player, QObject* parent = nullptr);

    // A prompt still playing is replaced.
    void StartSoundPrompt(std::string_view text);
    void Timer1Timer();

    bool Speaking() const { return Timer1.isActive(); }

    QTimer Timer1;

private:
    ISoundPlayer& player_;
    TSoundPrompt prompt_;
};

}  // namespace velmora

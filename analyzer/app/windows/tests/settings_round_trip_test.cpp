// Every state ir.ini keeps, saved by one window and loaded by the next one in
// the same process, must reach what it controls: the decoding, the waveform,
// the board link, the hint windows, the lanes, the language. A box that shows
// the state while its user still works with the old value is the fault this
// catches.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "analyzer/app/core/settings_keys.h"
#include "analyzer/app/view/wave_view.h"
#include "analyzer/app/windows/colour_combos.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/fm_main_road.h"
#include "analyzer/app/windows/my_check_box.h"
#include "analyzer/app/windows/my_radio_box.h"
#include "analyzer/app/windows/serial_link.h"
#include "analyzer/app/windows/userdef_page.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "fm_main_fakes.h"
#include "platform/files/ini_file.h"
#include "platform/tests/recording_canvas.h"
#include "wave_view_widget_fixture.h"

namespace velmora {
namespace {

using test::FakeServices;
using test::RecordingCanvas;
using test::TDrawOp;

std::string Flag(bool on) { return on ? "1" : "0"; }

std::string Hex(TColor color)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color));
    return text;
}

// A click on the box as the user makes it, when it is not yet as wanted.
void Tick(TMyCheckBox* box, bool on)
{
    if (box->Checked() != on) box->MyClick();
}

TDecodeControls Decoding(TfmMain& main) { return main.Road()->ReadControls(); }

// One saved state: how the user sets it (variant 0 or 1, two different
// values, so that neither can pass by matching a start value), and what it
// controls, read from the user of the state rather than from its box.
struct SavedState {
    std::vector<SettingId> keys;
    std::function<void(TfmMain&, int variant)> set;
    std::function<std::string(TfmMain&, FakeServices&)> reached;
    std::array<std::string, 2> expected;
};

struct ColourRole {
    SettingId key;
    QComboBox* TfmMain::*combo;
    TColor TWaveColors::*colour;
};

std::vector<SavedState> SavedStates()
{
    std::vector<SavedState> rows = {
        {{SettingId::cmbLahguage},
         [](TfmMain& m, int v) { m.cmbLanguage->setCurrentIndex(v == 0 ? 2 : 1); },
         [](TfmMain& m, FakeServices&) { return m.CheckBox1->Caption().toStdString(); },
         {"Auto EN", "Auto TW"}},
        {{SettingId::CheckBox1}, [](TfmMain& m, int v) { Tick(m.CheckBox1, v == 1); },
         [](TfmMain& m, FakeServices&) { return Flag(Decoding(m).StdAuto); }, {"0", "1"}},
        {{SettingId::CheckBox2}, [](TfmMain& m, int v) { Tick(m.CheckBox2, v == 1); },
         [](TfmMain& m, FakeServices&) { return Flag(Decoding(m).UserAuto); }, {"0", "1"}},
        {{SettingId::CheckBox5}, [](TfmMain& m, int v) { Tick(m.CheckBox5, v == 1); },
         [](TfmMain& m, FakeServices&) { return Flag(Decoding(m).SoundPrompt); }, {"0", "1"}},
        {{SettingId::MyCheckBox1}, [](TfmMain& m, int v) { Tick(m.MyCheckBox1, v == 1); },
         [](TfmMain& m, FakeServices&) { return Flag(m.WaveView->ViewState().CodeAnalysis); }, {"0", "1"}},
        // Nothing but its own box reads it.
        {{SettingId::CheckBox6}, [](TfmMain& m, int v) { Tick(m.CheckBox6, v == 1); },
         [](TfmMain& m, FakeServices&) { return Flag(m.CheckBox6->Checked()); }, {"0", "1"}},
        {{SettingId::Edit4}, [](TfmMain& m, int v) { m.Edit4->setText(v == 0 ? "1.5" : "0.8"); },
         [](TfmMain& m, FakeServices&) { return Decoding(m).UserCoefficient; }, {"1.5", "0.8"}},
        {{SettingId::Edit2}, [](TfmMain& m, int v) { m.Edit2->setText(v == 0 ? "0.9" : "1.2"); },
         [](TfmMain& m, FakeServices&) { return Decoding(m).StdCoefficient; }, {"0.9", "1.2"}},
        {{SettingId::Edit7}, [](TfmMain& m, int v) { m.Edit7->setText(v == 0 ? "150" : "320"); },
         [](TfmMain& m, FakeServices&) { return Decoding(m).AverageTolerance; }, {"150", "320"}},
        {{SettingId::Edit8}, [](TfmMain& m, int v) { m.Edit8->setText(v == 0 ? "250" : "180"); },
         [](TfmMain& m, FakeServices&) { return m.Edit8->text().toStdString(); }, {"250", "180"}},
        {{SettingId::UserDefDecode},
         [](TfmMain& m, int v) {
             while (m.FUserDefs.Count() < 2) m.UserDefPage->FlatSpeedButton3Click();
             m.cmbUserDefDecode->setCurrentIndex(v == 0 ? 1 : 0);
         },
         [](TfmMain& m, FakeServices&) { return std::to_string(Decoding(m).UserIndex); }, {"1", "0"}},
        {{SettingId::StdDecode}, [](TfmMain& m, int v) { m.StdDecodeCmb->setCurrentIndex(v == 0 ? 17 : 6); },
         [](TfmMain& m, FakeServices&) { return std::to_string(Decoding(m).StdIndex); }, {"17", "6"}},
        {{SettingId::AirDecode}, [](TfmMain& m, int v) { m.AirDecodeCmb->setCurrentIndex(v == 0 ? 1 : 0); },
         [](TfmMain& m, FakeServices&) { return std::to_string(Decoding(m).AirIndex); }, {"1", "0"}},
        // The mode the link sends to the board, and the box that shows it.
        {{SettingId::BoardMode}, [](TfmMain& m, int v) { m.MyRadioBoxes[v == 0 ? 3 : 0]->MyClick(); },
         [](TfmMain& m, FakeServices&) {
             std::string ticked;
             for (TMyRadioBox* radio : m.MyRadioBoxes) ticked += Flag(radio->Checked());
             return std::to_string(m.Serial->BoardModeTag()) + " " + ticked;
         },
         {"3 0001", "0 1000"}},
        // The sampling switch opens the stored port (none of them opens here).
        {{SettingId::Port}, [](TfmMain& m, int v) { m.cmbPort->setCurrentIndex(v == 0 ? 5 : 1); },
         [](TfmMain& m, FakeServices& services) {
             for (const char* com : {"com2", "com6"}) services.port->failingPaths.push_back(*SerialDevicePath(com));
             m.ToolButton10->setChecked(true);
             m.ToolButton10Click();
             return services.messages.isEmpty() ? std::string() : services.messages.back().toStdString();
         },
         {"不能打开串行口：com6", "不能打开串行口：com2"}},
        {{SettingId::HintColor}, [](TfmMain& m, int v) { m.cmbHintColor->setCurrentIndex(v == 0 ? 14 : 5); },
         [](TfmMain&, FakeServices&) { return Hex(ApplicationHintColor()); },
         {Hex(kBasicColors[14].color), Hex(kBasicColors[5].color)}},
        {{SettingId::SepTime}, [](TfmMain& m, int v) { m.Edit6->setText(v == 0 ? "45" : "100"); },
         [](TfmMain& m, FakeServices&) { return std::to_string(m.Serial->Timing().SepTimeUs); },
         {std::to_string(BoardTimingFromText("45").SepTimeUs), std::to_string(BoardTimingFromText("100").SepTimeUs)}},
        {{SettingId::Invert}, [](TfmMain& m, int v) { Tick(m.Invert, v == 0); },
         [](TfmMain& m, FakeServices&) { return Flag(m.WaveView->ViewState().Invert); }, {"1", "0"}},
    };

    const ColourRole roles[] = {
        {SettingId::BGColor, &TfmMain::cmbBGColor, &TWaveColors::BGColor},
        {SettingId::GridColor, &TfmMain::cmbGridColor, &TWaveColors::GridColor},
        {SettingId::WaveColor, &TfmMain::cmbWaveColor, &TWaveColors::WaveColor},
        {SettingId::FontColor, &TfmMain::cmbFontColor, &TWaveColors::FontColor},
        {SettingId::RulerColor, &TfmMain::cmbRulerColor, &TWaveColors::RulerColor},
        {SettingId::ABColor, &TfmMain::cmbABColor, &TWaveColors::ABColor},
        {SettingId::KeywordColor, &TfmMain::cmbKeywordColor, &TWaveColors::KeywordColor},
    };
    for (size_t i = 0; i < std::size(roles); ++i) {
        const ColourRole role = roles[i];
        const int first = static_cast<int>(2 + i), second = static_cast<int>(13 - i);
        rows.push_back({{role.key},
                        [role, first, second](TfmMain& m, int v) { (m.*role.combo)->setCurrentIndex(v == 0 ? first : second); },
                        [role](TfmMain& m, FakeServices&) { return Hex(m.WaveView->Colors().*role.colour); },
                        {Hex(kBasicColors[static_cast<size_t>(first)].color),
                         Hex(kBasicColors[static_cast<size_t>(second)].color)}});
    }

    // The lanes: which captures each one takes, and whether it shows the average.
    for (int lane = 0; lane < kChannelCount; ++lane) {
        const auto at = static_cast<size_t>(lane);
        const int first = lane + 2, second = lane % 2;
        const SettingId mode = static_cast<SettingId>(static_cast<int>(SettingId::Mode1) + 2 * lane);
        const SettingId average = static_cast<SettingId>(static_cast<int>(SettingId::Average1) + 2 * lane);
        rows.push_back({{mode, average},
                        [at, first, second](TfmMain& m, int v) {
                            m.Channels[at].SourceMode = static_cast<TChannelMode>(v == 0 ? first : second);
                            m.Channels[at].ShowAverage = (v == 0) == (at % 2 == 0);
                        },
                        [at](TfmMain& m, FakeServices&) {
                            return std::to_string(static_cast<int>(m.Channels[at].SourceMode)) + " " +
                                   Flag(m.Channels[at].ShowAverage);
                        },
                        {std::to_string(first) + " " + Flag(at % 2 == 0), std::to_string(second) + " " + Flag(at % 2 != 0)}});
    }
    return rows;
}

class SettingsRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile language(dir.path() + "/language.ini");
        ASSERT_TRUE(language.open(QIODevice::WriteOnly));
        language.write("[TraditionalChinese]\r\nCheckBox1=Auto TW\r\n[English]\r\nCheckBox1=Auto EN\r\n");
    }
    std::string Folder() const { return dir.path().toStdString() + "/"; }

    QTemporaryDir dir;
};

TEST_F(SettingsRoundTrip, EverySavedStateReachesWhatItControlsAfterARestart)
{
    const std::vector<SavedState> rows = SavedStates();
    std::set<SettingId> covered;
    for (const SavedState& row : rows) covered.insert(row.keys.begin(), row.keys.end());
    for (size_t id = 0; id < kSettingCount; ++id)
        EXPECT_TRUE(covered.count(static_cast<SettingId>(id))) << "no row for " << kSettingKeys[id].key;

    for (int variant : {0, 1}) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        {
            FakeServices services;
            TfmMain before(services, nullptr, Folder());
            before.FormCreate();
            before.show();
            for (const SavedState& row : rows) row.set(before, variant);
            ASSERT_TRUE(before.FormClose());
        }
        // The hint colour is the application's: make sure the second window sets it again.
        SetApplicationHintColor(0x123456);
        FakeServices services;
        TfmMain after(services, nullptr, Folder());
        after.FormCreate();
        after.show();
        for (const SavedState& row : rows)
            EXPECT_EQ(row.reached(after, services), row.expected[static_cast<size_t>(variant)])
                << SettingInfo(row.keys.front()).key;
    }
}

// A lane mode as ir.ini gives it, in the six or not: the header's mode name,
// the captures the lane takes, and what the close writes back. A mode
// outside the six is kept as read: no name, no capture, written back as it came.
TEST_F(SettingsRoundTrip, ALaneModeIsKeptAsReadAlsoOutsideTheSix)
{
    const TWaveTexts texts;
    const struct { int32_t mode; bool named; } cases[] = {
        {-1, false}, {0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, false}, {7, false}, {255, false},
    };
    const TWaveRecord capture = test::RecordOf({9000, 4500, 560, 560});
    for (const auto& c : cases) {
        SCOPED_TRACE("ch1=" + std::to_string(c.mode));
        {
            QFile ini(dir.path() + "/ir.ini");
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write(("[Mode]\r\nch1=" + std::to_string(c.mode) + "\r\nch2=0\r\nch3=0\r\nch4=0\r\n").c_str());
        }
        FakeServices services;
        TfmMain main(services, nullptr, Folder());
        main.FormCreate();
        TChannel& lane = main.Channels[0];

        // The header: the mode's name after "模式：", none outside the six.
        RecordingCanvas canvas;
        DrawChannel(canvas, lane, main.WaveView->ViewState(), texts);
        std::string name = "<none>";
        for (const TDrawOp* op : canvas.Texts())
            if (op->rect.Top == lane.TraceTop - 16 && op->rect.Left == 2 + canvas.TextWidth(texts.sMode)) name = op->text;
        EXPECT_EQ(name, c.named ? texts.sModes[static_cast<size_t>(c.mode)] : std::string());

        // The captures: each source reaches a lane of its mode, and a scrolling lane takes every one.
        for (const TChannelMode source :
             {TChannelMode::cmSampler, TChannelMode::cmHistory, TChannelMode::cmFile, TChannelMode::cmLibrary}) {
            ClearChannel(lane);
            main.Road()->ApplyCapture(source, capture);
            const bool takes = c.mode == static_cast<int32_t>(source) || c.mode == 5;
            EXPECT_EQ(lane.Raw.LevelCount, takes ? 4 : 0) << "source " << static_cast<int>(source);
        }
        ClearChannel(lane);
        main.AddSamplerCapture(std::vector<int32_t>{9000, 4500, 560, 560});
        EXPECT_EQ(lane.Raw.LevelCount > 0, c.mode == 1 || c.mode == 5) << "a board capture";

        ASSERT_TRUE(main.FormClose());
        IniFile saved;
        ASSERT_EQ(saved.Load((dir.path() + "/ir.ini").toStdString()), IniFile::LoadResult::Loaded);
        EXPECT_EQ(saved.Value("Mode", "ch1"), std::optional<std::string>(std::to_string(c.mode)));
    }
}

// A first start without ir.ini: the defaults reach the waveform as well.
TEST_F(SettingsRoundTrip, FreshStartDrawsWithTheDefaultSwitches)
{
    FakeServices services;
    TfmMain main(services, nullptr, Folder());
    EXPECT_TRUE(main.MyCheckBox1->Checked());
    EXPECT_TRUE(main.WaveView->ViewState().CodeAnalysis);
    EXPECT_FALSE(main.WaveView->ViewState().Invert);
}

}  // namespace
}  // namespace velmora

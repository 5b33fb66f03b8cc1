/*
 * Checks that a sampler capture added to the main window is stamped from the injected services
 * clock, not the system time. It reads the window's history bytes back through a THistoryStore,
 * then compares the stored date and time fields and the history page's line.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "analyzer/app/core/history_store.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/history_page.h"
#include "fm_main_fakes.h"
#include "tools/board_frames/board_frames.h"

namespace velmora {
namespace {

using test::FakeServices;

TEST(CaptureStamp, ASamplerCaptureTakesTheTimeOfTheServicesClock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeServices services;
    services.now = {2026, 12, 15, 12, 23, 52, 659};  // hundredths truncate: 65
    TfmMain main(services, nullptr, dir.path().toStdString() + "/");
    main.AddSamplerCapture(Upd6121MeasuredDurations(0x00, 0xFF, 0x12, 0xED));

    THistoryStore history;
    history.Assign(main.FHistory);
    ASSERT_EQ(history.Count(), 1);
    const TWaveRecord record = *history.Record(0);
    EXPECT_EQ(RecordName(record), "Unknow");
    EXPECT_EQ(record.CaptureDate, (TCaptureDate{2026, 15, 12}));
    // The stored time fields keep their own order, which differs from the order of the clock's
    // fields.
    EXPECT_EQ(record.CaptureTime, (TCaptureTime{23, 12, 65, 52}));
    EXPECT_EQ(main.HistoryPage->HistoryLine(0), "000: 12-15 12:23:52:65");
}

}  // namespace
}  // namespace velmora

// A main window over a temporary program folder with recording services, and
// the records and files the history, library and file page tests use.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <vector>

#include "analyzer/app/core/wave_record.h"
#include "analyzer/app/windows/fm_main.h"
#include "analyzer/app/windows/result_lists.h"
#include "analyzer/app/windows/wave_view_widget.h"
#include "fm_main_fakes.h"
#include "tools/board_frames/board_frames.h"

namespace velmora::test {

inline TWaveRecord StampedRecord(std::vector<int32_t> durations, uint8_t month, uint8_t day, uint8_t hour,
                                 uint8_t minute, uint8_t second, uint8_t hundredths)
{
    return MakeCaptureRecord(durations, TCaptureDate{2024, day, month}, TCaptureTime{minute, hour, hundredths, second});
}

inline TWaveRecord NecRecord(uint8_t key) { return StampedRecord(Upd6121MeasuredDurations(0x00, 0xFF, key, static_cast<uint8_t>(~key)), 1, 2, 3, 4, 5, 6); }

inline Bytes StoreOf(const std::vector<TWaveRecord>& records)
{
    Bytes bytes;
    for (const TWaveRecord& r : records) {
        const WaveRecordBytes b = EncodeWaveRecord(r);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

inline TWaveRecord StoredRecord(const Bytes& store, int i)
{
    return DecodeWaveRecord(std::span<const uint8_t, kWaveRecordSize>(store.data() + kWaveRecordSize * i, kWaveRecordSize));
}

class RecordPages : public ::testing::Test {
protected:
    RecordPages() : main(services, nullptr, dir.path().toStdString() + "/")
    {
        main.TesterBusDir = dir.path().toStdString() + "/bus";
        main.StdDecodeCmb->setCurrentIndex(6);  // uPD6121G
    }

    std::string Path(const QString& name) const { return QFile::encodeName(dir.filePath(name)).toStdString(); }
    void SetModes(std::array<TChannelMode, 4> modes)
    {
        for (int i = 0; i < 4; ++i) main.Channels[static_cast<size_t>(i)].SourceMode = modes[static_cast<size_t>(i)];
    }
    // Lane `lane` holds `record`, decoded as `format` with the two codes.
    void FillLane(int lane, const TWaveRecord& record, const std::string& format = {}, int32_t custom = 0,
                  int32_t key = 0)
    {
        TChannel& c = main.Channels[static_cast<size_t>(lane)];
        c.Raw = record;
        c.FormatName = format;
        c.CustomCode = custom;
        c.KeyCode = key;
    }
    // A press on the lane in normal mode makes it the current lane, as a drag starts.
    void MakeCurrent(int lane)
    {
        main.WaveView->Image1MouseDown(TPressButton::mbLeft, 100, kLaneHeight * lane + 10, QPoint());
        main.WaveView->Image1MouseUp();
    }
    int Told() const { return static_cast<int>(services.messages.size() + services.errors.size()); }

    QTemporaryDir dir;
    FakeServices services;
    TfmMain main;
};

// Drops data of `format` on the list's viewport; true when the drop was taken.
inline bool DropOn(QWidget* viewport, const char* format)
{
    QMimeData mime;
    mime.setData(QString::fromLatin1(format), QByteArray("0"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

}  // namespace velmora::test

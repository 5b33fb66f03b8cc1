// Carrier measurement on a capture. Only a capture whose levels from the third
// on are single carrier cycles (under 50 µs) yields a frequency; an ordinary
// remote-control capture yields 0.
#pragma once

#include "analyzer/app/core/wave_record.h"

namespace velmora {

// Pairs of levels per millisecond (kHz) over the short levels from index 2 on,
// 0 when none was found.
float MeasureCarrier(const TWaveRecord& raw);

}  // namespace velmora

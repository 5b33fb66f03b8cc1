// Pulse-distance demodulation: one bit per mark/space pair, timings from the format record.
#include "ir_decoder.h"

namespace velmora {

void TIrDecoder::Demod0() { Fail(); }
void TIrDecoder::Demod1() { Fail(); }
void TIrDecoder::Demod4() { Fail(); }
void TIrDecoder::Demod5() { Fail(); }
void TIrDecoder::Demod7() { Fail(); }
void TIrDecoder::Demod8() { Fail(); }
void TIrDecoder::Demod9() { Fail(); }
void TIrDecoder::Demod10() { Fail(); }
void TIrDecoder::Demod11() { Fail(); }
void TIrDecoder::Demod12() { Fail(); }
void TIrDecoder::Demod13() { Fail(); }
void TIrDecoder::Demod17() { Fail(); }
void TIrDecoder::Demod18() { Fail(); }
void TIrDecoder::Demod19() { Fail(); }
void TIrDecoder::Demod20() { Fail(); }
void TIrDecoder::Demod21() { Fail(); }
void TIrDecoder::Demod22() { Fail(); }
void TIrDecoder::Demod23() { Fail(); }
void TIrDecoder::Demod24() { Fail(); }
void TIrDecoder::Demod28() { Fail(); }
void TIrDecoder::Demod29() { Fail(); }
void TIrDecoder::Demod30() { Fail(); }
void TIrDecoder::Demod31() { Fail(); }

}  // namespace velmora

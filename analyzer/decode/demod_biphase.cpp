// Bi-phase, slot and run-length demodulation.
#include "ir_decoder.h"

namespace velmora {

void TIrDecoder::SliceHalfBits() { Fail(); }
void TIrDecoder::Demod2() { Fail(); }
void TIrDecoder::Demod3() { Fail(); }
void TIrDecoder::Demod14() { Fail(); }
void TIrDecoder::Demod15() { Fail(); }
void TIrDecoder::Demod25() { Fail(); }
void TIrDecoder::Demod26() { Fail(); }
void TIrDecoder::Demod27() { Fail(); }

}  // namespace velmora

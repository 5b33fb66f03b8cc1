// Demodulation with fixed timings of its own: the factor does not apply.
#include "ir_decoder.h"

namespace velmora {

void TIrDecoder::Demod32() { Fail(); }
void TIrDecoder::Demod33() { Fail(); }
void TIrDecoder::Demod34() { Fail(); }
void TIrDecoder::Demod35() { Fail(); }
void TIrDecoder::Demod36() { Fail(); }
void TIrDecoder::Demod37() { Fail(); }
void TIrDecoder::Demod38() { Fail(); }
void TIrDecoder::Demod39() { Fail(); }

}  // namespace velmora

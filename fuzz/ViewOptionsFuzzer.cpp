#include "DecoderFuzzer.h"
#include "model/ViewOptions.h"

ML_DECODER_FUZZER(decodeViewOptions, encodeViewOptions)

/*
 * Fuzzes decoding of the view options and their write-and-read round trip.
 */
#include "DecoderFuzzer.h"
#include "model/settings/ViewOptions.h"

ML_DECODER_FUZZER(decodeViewOptions, encodeViewOptions)

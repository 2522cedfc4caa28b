#include "DecoderFuzzer.h"
#include "model/SessionJson.h"

ML_DECODER_FUZZER(decodeSession, encodeSession)

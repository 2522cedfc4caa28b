/*
 * Fuzzes decoding of the saved session and its write-and-read round trip.
 */
#include "DecoderFuzzer.h"
#include "model/datafiles/SessionJson.h"

ML_DECODER_FUZZER(decodeSession, encodeSession)

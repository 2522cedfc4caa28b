/*
 * Fuzzes decoding of the app settings file and its write-and-read round trip.
 */
#include "DecoderFuzzer.h"
#include "model/datafiles/AppSettingsJson.h"

ML_DECODER_FUZZER(decodeAppSettingsFile, encodeAppSettingsFile)

#include "DecoderFuzzer.h"
#include "model/AppSettingsJson.h"

ML_DECODER_FUZZER(decodeAppSettingsFile, encodeAppSettingsFile)

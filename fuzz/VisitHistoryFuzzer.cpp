/*
 * Fuzzes decoding of the visit history file and its write-and-read round trip.
 */
#include "DecoderFuzzer.h"
#include "model/CollectionFilesJson.h"

ML_DECODER_FUZZER(decodeVisitHistoryFile, encodeVisitHistoryFile)

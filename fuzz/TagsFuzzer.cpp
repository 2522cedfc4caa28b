/*
 * Fuzzes decoding of the tag store file and its write-and-read round trip.
 */
#include "DecoderFuzzer.h"
#include "model/CollectionFilesJson.h"

ML_DECODER_FUZZER(decodeTagStoreFile, encodeTagStoreFile)

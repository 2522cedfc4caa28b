/*
 * Fuzzes decoding of the folder settings store file and its round trip.
 */
#include "DecoderFuzzer.h"
#include "model/datafiles/CollectionFilesJson.h"

ML_DECODER_FUZZER(decodeFolderSettingsStoreFile, encodeFolderSettingsStoreFile)

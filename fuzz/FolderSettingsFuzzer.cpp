#include "DecoderFuzzer.h"
#include "model/CollectionFilesJson.h"

ML_DECODER_FUZZER(decodeFolderSettingsStoreFile, encodeFolderSettingsStoreFile)

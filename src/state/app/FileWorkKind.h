#pragma once

// What a piece of background file work does, so that whoever waits for it
// can say what it waits for.
enum class FileWorkKind {
    rename,
    moveToTrash,
    move,
    copy,
    batchRename,
    // The names of a folder, read before a transfer or a batch rename.
    nameReading,
};

#pragma once

#include "model/basics/UuidSource.h"
#include "platform/files/LinuxFileOps.h"
#include "platform/files/LinuxTrash.h"
#include "services/files/DefaultFileSystemService.h"

#include "support/FaultInjectingFileOps.h"

#include <memory>
#include <utility>

// The file-system service over the real disk and Trash, with a
// FaultInjectingFileOps in between to fail chosen steps.
class InjectedFileSystem {
public:
    InjectedFileSystem()
        : ops(real)
    { }
    // Puts a `Layer` (a FileOps wrapping FileOps &) between the real
    // primitives and the fault injection, to stand in another kind of volume.
    template<typename Layer>
    explicit InjectedFileSystem(std::in_place_type_t<Layer>)
        : m_layer(std::make_unique<Layer>(real))
        , ops(*m_layer)
    { }

private:
    LinuxTrash m_trash;

public:
    LinuxFileOps real {m_trash};

private:
    std::unique_ptr<FileOps> m_layer;

public:
    FaultInjectingFileOps ops;
    RandomUuidSource uuids;
    DefaultFileSystemService service {ops, uuids};
};

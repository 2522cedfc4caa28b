#pragma once

#include "model/basics/EnumText.h"

// What the create-item sheet makes: an empty file or a folder.
enum class CreateItemKind { file, folder };

template<>
struct EnumCases<CreateItemKind> {
    static constexpr std::array cases {
        std::pair {CreateItemKind::file, "file"},
        std::pair {CreateItemKind::folder, "folder"},
    };
};

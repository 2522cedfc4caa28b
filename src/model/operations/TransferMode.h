#pragma once

// Whether marked items are moved or copied.
enum class TransferMode { move, copy };

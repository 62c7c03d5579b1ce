// The generated table behind fold_text: one row per code point that folds to something else.
#pragma once

#include <cstddef>

namespace wexly::assistant {

struct FoldEntry {
    char32_t code_point;
    const char* folded;  // UTF-8
};

// Sorted by code point.
extern const FoldEntry kFoldTable[];
extern const std::size_t kFoldTableSize;

}  // namespace wexly::assistant

// The columns [first, end) of one row that some drawing may have changed;
// empty when first >= end.
#pragma once

#include <cstdint>

struct ColumnSpan {
    std::int64_t first;
    std::int64_t end;
};

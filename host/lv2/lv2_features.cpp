/*
 * Searches the host's list by URI text; a null list counts as empty.
 */
#include "lv2/lv2_features.h"

#include <cstring>

const void* findFeature(const LV2_Feature* const* features, const char* uri) {
    for (; features && *features; ++features) {
        if (std::strcmp((*features)->URI, uri) == 0) {
            return (*features)->data;
        }
    }
    return nullptr;
}

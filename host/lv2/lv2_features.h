// The features a host hands the plug-in and its user interface.
#pragma once

#include <lv2/core/lv2.h>

// The data of the feature named `uri` in the host's null-ended list, or null
// when the host does not offer it.
const void* findFeature(const LV2_Feature* const* features, const char* uri);

// The user interface's descriptor as a host loads it, without a window: calls
// a host makes for a user interface it no longer has are ignored.
#include "ui_library.h"

namespace {

TEST_F(UiLibrary, CallsWithoutAUserInterfaceAreIgnored) {
    const float value = 0.5f;
    descriptor->port_event(nullptr, 0, sizeof value, 0, &value);
    const auto* idle = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(idle, nullptr);
    EXPECT_NE(idle->idle(nullptr), 0) << "a closed user interface says so";
}

} // namespace

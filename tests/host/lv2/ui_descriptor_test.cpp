// The user interface's descriptor as a host loads it, without a window: calls
// a host makes for a user interface it no longer has are ignored.
#include <gtest/gtest.h>

#include <lv2/ui/ui.h>

#include <dlfcn.h>

#include <memory>

namespace {

struct UiLibrary : ::testing::Test {
    using Closer = int (*)(void*);
    std::unique_ptr<void, Closer> library{dlopen(VORN_UI_LIBRARY, RTLD_NOW | RTLD_LOCAL), dlclose};
    const LV2UI_Descriptor* descriptor = nullptr;

    void SetUp() override {
        ASSERT_TRUE(library) << dlerror();
        auto* find = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library.get(), "lv2ui_descriptor"));
        ASSERT_NE(find, nullptr);
        descriptor = find(0);
        ASSERT_NE(descriptor, nullptr);
    }
};

TEST_F(UiLibrary, CallsWithoutAUserInterfaceAreIgnored) {
    const float value = 0.5f;
    descriptor->port_event(nullptr, 0, sizeof value, 0, &value);
    const auto* idle = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    ASSERT_NE(idle, nullptr);
    EXPECT_NE(idle->idle(nullptr), 0) << "a closed user interface says so";
}

} // namespace

// The user interface's library loaded as a host loads it, and its descriptor.
#pragma once

#include <gtest/gtest.h>

#include <lv2/ui/ui.h>

#include <dlfcn.h>

#include <memory>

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

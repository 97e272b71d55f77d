// Drives the built module the way a separately compiled synthesizer does: the
// module is loaded from its file, and the editor is reached only through its
// virtual-table slots and the raw bytes of the records it hands out.
#include "editor/synth_plugin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

// Member functions use thiscall on 32-bit Windows; elsewhere the object is
// simply the first argument.
#if defined(_WIN32) && defined(__i386__)
#define MEMBER_CALL __attribute__((thiscall))
#else
#define MEMBER_CALL
#endif

namespace {

using GetGui = void* (*)(SynthPlugin*);
using DeletingDestructor = void(MEMBER_CALL*)(void*);
using GetRect = bool(MEMBER_CALL*)(void*, std::int16_t**);
using SetParameter = void(MEMBER_CALL*)(void*, int, float);

// In the Itanium C++ ABI a virtual destructor fills two neighbouring table entries, and the second
// also frees the object. A virtual function added or moved ahead of these entries shifts the
// numbers.
enum EditorSlot { SlotDelete = 1, SlotGetRect = 2, SlotSetParameter = 6 };

// The module sits one folder above the test programs.
std::string modulePath() {
    // Zero-filled because readlink adds no terminator; passing one less than the size keeps the
    // last byte zero.
    char buffer[4096] = {};
#if defined(_WIN32)
    GetModuleFileNameA(nullptr, buffer, sizeof buffer - 1);
    const char separator = '\\';
#else
    if (readlink("/proc/self/exe", buffer, sizeof buffer - 1) < 0) {
        return {};
    }
    const char separator = '/';
#endif
    std::string path = buffer;
    // The first cut drops the program's name and its separator, the second drops the folder but
    // keeps the separator before it: "/b/tests/abi" becomes "/b/tests", then "/b/".
    path.resize(path.rfind(separator));
    path.resize(path.rfind(separator) + 1);
    return path + "default.vorngui";
}

GetGui loadGetGui() {
    const std::string path = modulePath();
#if defined(_WIN32)
    // The handle is not kept or freed, so the module stays loaded and the returned pointer stays
    // valid until the process ends.
    HMODULE module = LoadLibraryA(path.c_str());
    return module ? reinterpret_cast<GetGui>(reinterpret_cast<void*>(GetProcAddress(module, "getgui"))) : nullptr;
#else
    // RTLD_NOW resolves every undefined symbol during the load, so one that is missing gives null
    // here instead of stopping a later call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return module ? reinterpret_cast<GetGui>(dlsym(module, "getgui")) : nullptr;
#endif
}

// A synthesizer that counts every call the editor makes into it.
class CountingSynth : public SynthPlugin {
  public:
    // The count lands in the inherited record, where the last test reads it back as raw bytes at
    // offset 56.
    explicit CountingSynth(int parameters) { parameterCount = parameters; }
    int calls = 0;
    float getParameterValue(int) override { return ++calls, 0.0f; }
    void changeParameter(int, float) override { ++calls; }
    int getProgramIndex() override { return ++calls, 0; }
    void selectProgram(int) override { ++calls; }
    void readProgramName(char* text) override { ++calls, std::strcpy(text, "init"); }
    void readParameterDisplay(int, char* text) override { ++calls, std::strcpy(text, "0"); }
    void readParameterName(int, char* text) override { ++calls, std::strcpy(text, "p"); }
    void synthIdle() override { ++calls; }
    bool readProgramNameAt(int, int, char* text) override { return ++calls, std::strcpy(text, "init"), true; }
    void notifyDisplayChanged() override { ++calls; }
    void readInfoText(char* text) override { ++calls, std::strcpy(text, ""); }
    int vendorCommand(int, int, std::intptr_t, float) override { return ++calls, 0; }
    bool readParameterProperties(int, ParameterProperties*) override { return ++calls, false; }
};

// The offset is in bytes from the object's start. Copying the bytes out needs no alignment and
// breaks no aliasing rule, whatever T is.
template <typename T> T readAt(const void* object, int offset) {
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(object) + offset, sizeof value);
    return value;
}

// The object's first word points to its virtual table. Nothing checks F against the entry, so the
// caller must pair each index with the matching signature.
template <typename F> F slot(void* editor, int index) {
    void** table = *static_cast<void***>(editor);
    return reinterpret_cast<F>(table[index]);
}

class ModuleAbi : public ::testing::Test {
  protected:
    void SetUp() override {
        getgui = loadGetGui();
        // A fatal failure in SetUp keeps the test body from running, so the tests call getgui
        // without checking it.
        ASSERT_NE(getgui, nullptr) << "cannot load " << modulePath();
    }
    GetGui getgui = nullptr;
};

TEST_F(ModuleAbi, GetguiRegistersTheEditorInTheSynthesizer) {
    CountingSynth synth(106);
    // Starts with another bit set, so that overwriting the flags (giving 1) can be told from
    // setting bit 0 (giving 0x41).
    synth.flags = 0x40;
    void* editor = getgui(&synth);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(readAt<void*>(&synth, 8), editor);
    EXPECT_EQ(readAt<std::int32_t>(&synth, 68), 0x41) << "bit 0 set, other bits kept";
    slot<DeletingDestructor>(editor, SlotDelete)(editor);
}

TEST_F(ModuleAbi, RectangleIsThePanelBeforeAnyOpen) {
    CountingSynth synth(106);
    void* editor = getgui(&synth);
    std::int16_t* rect = nullptr;
    // The slot hands back a pointer to four 16-bit values through its argument, and they are read
    // before the editor is deleted.
    EXPECT_TRUE(slot<GetRect>(editor, SlotGetRect)(editor, &rect));
    ASSERT_NE(rect, nullptr);
    // top, left, bottom, right
    EXPECT_EQ(rect[0], 0);
    EXPECT_EQ(rect[1], 0);
    EXPECT_EQ(rect[2], 420);
    EXPECT_EQ(rect[3], 680);
    slot<DeletingDestructor>(editor, SlotDelete)(editor);
}

TEST_F(ModuleAbi, SetParameterOnAClosedEditorTouchesNothing) {
    CountingSynth synth(106);
    void* editor = getgui(&synth);
    // Counted after getgui, so calls made while the editor is created do not matter.
    const int before = synth.calls;
    // The first, a middle and the last index of the 106 parameters.
    for (int index : {0, 57, 105}) {
        slot<SetParameter>(editor, SlotSetParameter)(editor, index, 0.75f);
    }
    EXPECT_EQ(synth.calls, before);
    slot<DeletingDestructor>(editor, SlotDelete)(editor);
}

TEST_F(ModuleAbi, DestructionLeavesTheSynthesizersRecordAlone) {
    for (int parameters : {0, 106, 300}) {
        CountingSynth synth(parameters);
        void* editor = getgui(&synth);
        slot<DeletingDestructor>(editor, SlotDelete)(editor);
        // The synthesizer still holds the deleted editor's address; it is only compared here,
        // never followed.
        EXPECT_EQ(readAt<void*>(&synth, 8), editor) << parameters << " parameters";
        EXPECT_EQ(readAt<std::int32_t>(&synth, 68), 1);
        EXPECT_EQ(readAt<std::int32_t>(&synth, 56), parameters);
    }
}

} // namespace

// The plug-in's X11 user interface: the editor module from the bundle, opened
// in the host's window and driven as vorn-host drives it, with the bridge as
// its synthesizer.
#include "loaded_editor.h"
#include "lv2/bridge_synth.h"
#include "lv2/editor_window.h"
#include "lv2/lv2_features.h"
#include "lv2/plugin_ports.h"
#include "synth/synth_settings.h"

#include <lv2/log/logger.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct EditorUi {
    EditorUi(SynthSettings settings, LV2UI_Write_Function write, LV2UI_Controller controller)
        : synth(std::move(settings),
                [write, controller](int port, float value) {
                    write(controller, static_cast<std::uint32_t>(port), sizeof value, 0, &value);
                }),
          loaded(synth) {}

    // Declared first so that it goes last: the editor it holds is deleted,
    // and the module unloaded, before it.
    BridgeSynth synth;
    LoadedEditor loaded;
};

// The files live where vorn-host keeps them: the program and bank files in
// ~/vorn/programs, and the wave the editor loads is wave.wav there. A call
// log is written only when VORN_LV2_CALL_LOG names a file in a folder that
// exists.
SynthSettings bridgeSettings(LV2_Log_Logger& logger) {
    SynthSettings settings = defaultSynthSettings();
    settings.waveFile = settings.programFolder / "wave.wav";
    if (const char* log = std::getenv("VORN_LV2_CALL_LOG"); log && *log) {
        const std::filesystem::path path(log);
        std::error_code error;
        const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
        if (std::filesystem::is_directory(folder, error) &&
            !std::filesystem::is_directory(path, error)) {
            settings.callLogPath = path;
        } else {
            lv2_log_warning(&logger, "vorn: VORN_LV2_CALL_LOG %s: no such folder, no call log\n",
                            log);
        }
    }
    return settings;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char*, const char* bundlePath,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
    LV2_Log_Logger logger{};
    lv2_log_logger_init(
        &logger,
        static_cast<LV2_URID_Map*>(const_cast<void*>(findFeature(features, LV2_URID__map))),
        static_cast<LV2_Log_Log*>(const_cast<void*>(findFeature(features, LV2_LOG__log))));
    void* parent = const_cast<void*>(findFeature(features, LV2_UI__parent));
    if (!parent || !bundlePath || !write) {
        lv2_log_error(&logger, "vorn: the host gave no parent window\n");
        return nullptr;
    }
    auto ui = std::make_unique<EditorUi>(bridgeSettings(logger), write, controller);
    std::string error;
    const std::string module = (std::filesystem::path(bundlePath) / "default.vorngui").string();
    if (!ui->loaded.start(module, error)) {
        lv2_log_error(&logger, "vorn: %s\n", error.c_str());
        return nullptr;
    }
    if (const auto* resize =
            static_cast<const LV2UI_Resize*>(findFeature(features, LV2_UI__resize))) {
        resize->ui_resize(resize->handle, ui->loaded.width(), ui->loaded.height());
    }
    if (!ui->synth.openEditor(parent)) {
        lv2_log_error(&logger, "vorn: the editor did not open in the host's window\n");
        return nullptr;
    }
    const unsigned long window = editorWindowIn(reinterpret_cast<unsigned long>(parent));
    if (!window) {
        lv2_log_error(&logger, "vorn: the editor's window did not appear\n");
        return nullptr;
    }
    *widget = reinterpret_cast<LV2UI_Widget>(window);
    return ui.release();
}

void cleanup(LV2UI_Handle handle) {
    auto* ui = static_cast<EditorUi*>(handle);
    ui->synth.closeEditor();
    delete ui;
}

// jalv.gtk3 has been seen sending a port event with a null handle while its
// window closes; there is no editor left to tell.
void portEvent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t size, std::uint32_t format,
               const void* buffer) {
    if (!handle || format != 0 || size != sizeof(float) || !buffer) {
        return;
    }
    float value = 0.0f;
    std::memcpy(&value, buffer, sizeof value);
    static_cast<EditorUi*>(handle)->synth.portEvent(static_cast<int>(port), value);
}

// Nonzero: the user interface is closed.
int idle(LV2UI_Handle handle) {
    if (!handle) {
        return 1;
    }
    static_cast<EditorUi*>(handle)->synth.idleEditor();
    return 0;
}

const LV2UI_Idle_Interface idleInterface = {idle};

const void* extensionData(const char* uri) {
    return std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &idleInterface : nullptr;
}

const LV2UI_Descriptor descriptor = {uiUri, instantiate, cleanup, portEvent, extensionData};

} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
    return index == 0 ? &descriptor : nullptr;
}

// The concrete editor: per-parameter tables, the header displays, the four
// pages and the listeners through which the panel's controls report.
#pragma once

#include "editor/editor_base.h"
#include "editor/listeners.h"
#include "pixels/color.h"

class Control;
class Label;
class Bevel;
class PopupButton;
class Panel;
class PushButton;

constexpr int pageCount = 4;
// The panel binds parameters 0 to 105, so its tables have one entry for each,
// whatever count the synthesizer reports.
constexpr int parameterTableSize = 106;

class SynthEditor : public EditorBase {
  public:
    explicit SynthEditor(SynthPlugin* synth);
    ~SynthEditor() override;
    // Builds the panel in parentWindow, dropping one that is still open.
    bool open(void* parentWindow) override;
    // Drops the panel; the editor keeps its state for the next open.
    void close() override;
    void setParameter(int index, float value) override;
    // The control bound to parameter index, or null when none is or the index
    // lies outside the tables.
    Control* boundControl(int index) const;

    Control** controls = nullptr;
    Label** valueLabels = nullptr;
    Bevel* infoBox = nullptr;
    Label* infoLine1 = nullptr;
    Label* infoLine2 = nullptr;
    Label* voicesLabel = nullptr;
    Label* programNumberLabel = nullptr;
    Label* programNameLabel = nullptr;
    PopupButton* programSelector = nullptr;
    Panel* pages[pageCount] = {};
    PushButton* pageTabs[pageCount] = {};
    int currentPage = 0;
    int lastProgram = -1;
    int lastVoiceCount = -1;
    Color voicesNormalColor = 0;
    Color voicesHighlightColor = 0;
    bool ccMapMode = false;
    ParameterListener parameterListener;
    OptionListener optionListener;
    CommandListener commandListener;
    PageTabListener pageTabListener;
    ChoiceListBuilder choiceListBuilder;
    ProgramListBuilder programListBuilder;

  private:
    void clearBindings();
};

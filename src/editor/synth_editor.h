// The concrete editor: per-parameter tables, the header displays, the four
// pages and the listeners through which the panel's controls report.
#pragma once

#include "editor/accessible_panel.h"
#include "editor/editor_base.h"
#include "editor/listeners.h"
#include "pixels/color.h"

class Control;
class Label;
class Bevel;
class PopupButton;
class Panel;
class PushButton;
class View;

constexpr int pageCount = 4;
// The panel binds parameters 0 to 105, so its tables have one entry for each,
// whatever count the synthesizer reports.
constexpr int parameterTableSize = 106;
// The global options, 0 to 5, which the control page switches.
constexpr int optionCount = 6;
// The width of captions, sliders and choices.
constexpr int standardWidth = 80;

class SynthEditor : public EditorBase {
  public:
    explicit SynthEditor(SynthPlugin* synth);
    ~SynthEditor() override;
    // Builds the panel in parentWindow, dropping one that is still open.
    bool open(void* parentWindow) override;
    // Drops the panel; the editor keeps its state for the next open.
    void close() override;
    // Brings the header up to date with the synthesizer, then repaints.
    void idle() override;
    void setParameter(int index, float value) override;
    // The control bound to parameter index, or null when none is or the index
    // lies outside the tables.
    Control* boundControl(int index) const;
    // A choice holds the index of its chosen item rather than a value 0..1.
    static bool isChoice(const Control* control);
    // The item a choice for parameter index shows for a parameter value.
    float choiceIndex(int index, float value) const;

    // The whole panel under root: background, header, tabs and pages.
    void buildPanel(View* root);
    void buildHeader(View* background);
    // Hides the page shown and shows page AND 3, marking its tab.
    void showPage(int page);
    void buildOscillatorPage(View* page);
    void buildFilterPage(View* page);
    void buildModulationPage(View* page);
    void buildControlPage(View* page);

    // The control makers: x and y are relative to parent; each control is
    // bound to its parameter (or option) as it is made.
    void addSectionTitle(View* parent, const char* text, int x, int y);
    // A caption on the panel picture it covers.
    void addCaption(View* parent, const char* text, int x, int y, int w, int h);
    void addKnob(View* parent, int x, int y, int index);
    // Without a text the choice has no caption row and is 86 pixels wide.
    void addChoice(View* parent, const char* text, int x, int y, int index);
    void addSlider(View* parent, const char* text, int x, int y, int index, bool centred);
    void addSwitch(View* parent, const char* text, int x, int y, int index);
    void addSwitchLeftCaption(View* parent, const char* text, int x, int y, int index);
    void addOptionToggle(View* parent, const char* text, int x, int y, int option);
    static void setButtonColors(PushButton* button, Color color, Color frameColor,
                                Color captionColor);
    // Shows the two texts in the info box, when there is one.
    void showInfo(const char* line1, const char* line2);

    Control** controls = nullptr;
    Label** valueLabels = nullptr;
    Bevel* infoBox = nullptr;
    Label* infoLine1 = nullptr;
    Label* infoLine2 = nullptr;
    Label* voicesLabel = nullptr;
    Label* programNumberLabel = nullptr;
    Label* programNameLabel = nullptr;
    PopupButton* programSelector = nullptr;
    // The option switches' captions, from the page tables.
    const char* optionCaptions[optionCount] = {};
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
    // What the panel's window tells assistive technology. A member, so the
    // virtual table the synthesizer calls stays as it is.
    AccessiblePanel accessiblePanel{this};

  private:
    void clearBindings();
    void refreshVoices();
    void refreshProgram();
};

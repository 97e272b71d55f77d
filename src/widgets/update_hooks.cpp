#include "widgets/update_hooks.h"

#include <type_traits>
#include <typeinfo>

#include "widgets/bevel.h"
#include "widgets/control.h"
#include "widgets/image_knob.h"
#include "widgets/image_view.h"
#include "widgets/knob.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/popup_button.h"
#include "widgets/push_button.h"
#include "widgets/radio_group.h"
#include "widgets/slider.h"
#include "widgets/text_box.h"
#include "widgets/toggle_button.h"
#include "widgets/view.h"

namespace {

// A class whose update is still View's own: &T::update names View::update.
template <class T>
constexpr bool usesBaseUpdate = std::is_same_v<decltype(&T::update), void (View::*)()>;

template <class... T> bool isOneOf(const std::type_info& type) {
    static_assert((usesBaseUpdate<T> && ...), "a listed class overrides update");
    // Compared by address: the same class could only ever compare unequal
    // (across modules), which just keeps the walk.
    return ((&type == &typeid(T)) || ...);
}

} // namespace

bool mayOverrideUpdate(const View& view) {
    return !isOneOf<View, Panel, Bevel, ImageView, Control, Label, TextBox, Knob, ImageKnob, Slider,
                    PushButton, ToggleButton, PopupButton, RadioGroup>(typeid(view));
}

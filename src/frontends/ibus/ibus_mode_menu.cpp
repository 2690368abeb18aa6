/*
 * Builds the tree of IBus properties for the menu once and changes it in place afterwards. SetMode
 * touches only these objects; an engine gets the result when Register hands over the list or
 * Update sends the properties one by one. ModeOfItem goes the other way, from an item's name to
 * its mode.
 */
#include "frontends/ibus/ibus_mode_menu.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "ime/ime_modes.h"

namespace nq {

namespace {

constexpr const char* kItemPrefix = "InputMode.";

std::string ItemName(int mode) {
    return kItemPrefix + std::to_string(mode);
}

}  // namespace

IbusModeMenu::IbusModeMenu() : list(ibus_prop_list_new()), items(ibus_prop_list_new()) {
    // A new list carries a floating reference; sinking it makes this object the owner. The menu
    // and the items hang below the list, so the destructor needs just one unref.
    g_object_ref_sink(list);
    for (int mode = 0; mode < static_cast<int>(kTypeModeLooks.size()); ++mode) {
        IBusProperty* item =
            ibus_property_new(ItemName(mode).c_str(), PROP_TYPE_RADIO,
                              ibus_text_new_from_string(kTypeModeLooks[mode].name), nullptr,
                              nullptr, TRUE, TRUE, PROP_STATE_UNCHECKED, nullptr);
        // Appended in mode order, because SetMode finds an item by using the mode as its position.
        ibus_prop_list_append(items, item);
    }
    menu = ibus_property_new(kMenuKey, PROP_TYPE_MENU, ibus_text_new_from_string("Numquill"),
                             nullptr, ibus_text_new_from_string(kImeModeMenuTitle), TRUE, TRUE,
                             PROP_STATE_UNCHECKED, items);
    ibus_prop_list_append(list, menu);
    SetMode(kSingleTap);
}

IbusModeMenu::~IbusModeMenu() {
    g_object_unref(list);
}

void IbusModeMenu::SetMode(int mode) {
    if (!IsImeMode(mode)) {
        return;
    }
    const std::string label = std::string("Mode: ") + kTypeModeLooks[mode].name;
    ibus_property_set_label(menu, ibus_text_new_from_string(label.c_str()));
    ibus_property_set_symbol(
        menu, ibus_text_new_from_string(kImeModeSymbols[static_cast<std::size_t>(mode)]));
    for (int other = 0; other < static_cast<int>(kTypeModeLooks.size()); ++other) {
        ibus_property_set_state(ibus_prop_list_get(items, static_cast<guint>(other)),
                                other == mode ? PROP_STATE_CHECKED : PROP_STATE_UNCHECKED);
    }
}

void IbusModeMenu::Register(IBusEngine* engine) const {
    ibus_engine_register_properties(engine, list);
}

void IbusModeMenu::Update(IBusEngine* engine) const {
    ibus_engine_update_property(engine, menu);
    for (guint i = 0; i < kTypeModeLooks.size(); ++i) {
        ibus_engine_update_property(engine, ibus_prop_list_get(items, i));
    }
}

int IbusModeMenu::ModeOfItem(const char* name, guint state) {
    const std::size_t prefix = std::strlen(kItemPrefix);
    // An item being switched off is ignored, and the menu's own key fails the prefix test for want
    // of the dot.
    if (name == nullptr || state != PROP_STATE_CHECKED ||
        std::strncmp(name, kItemPrefix, prefix) != 0) {
        return -1;
    }
    char* end = nullptr;
    const long mode = std::strtol(name + prefix, &end, 10);
    // "InputMode.1" gives 1 if that is a mode; "InputMode." has no digits and "InputMode.1x" has
    // text left over, so both give -1.
    return end != name + prefix && *end == '\0' && IsImeMode(static_cast<int>(mode))
               ? static_cast<int>(mode)
               : -1;
}

}  // namespace nq

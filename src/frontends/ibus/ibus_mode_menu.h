#pragma once

#include <ibus.h>

namespace nq {

// The typing modes in the panel: one menu property whose label and symbol show the
// mode in force, with a radio item per mode. The key "InputMode" is the one desktop
// panels read the indicator's symbol from.
class IbusModeMenu {
  public:
    static constexpr const char* kMenuKey = "InputMode";

    IbusModeMenu();
    ~IbusModeMenu();
    IbusModeMenu(const IbusModeMenu&) = delete;
    IbusModeMenu& operator=(const IbusModeMenu&) = delete;

    // Shows `mode` as the one in force.
    void SetMode(int mode);
    // The properties as they stand, for an engine that gets the focus.
    void Register(IBusEngine* engine) const;
    // Sends the changed properties to an engine that has the focus.
    void Update(IBusEngine* engine) const;
    // The mode a checked item of the menu stands for; -1 for another property.
    static int ModeOfItem(const char* name, guint state);

  private:
    IBusPropList* list;   // owned
    IBusProperty* menu;   // in list
    IBusPropList* items;  // in menu
};

}  // namespace nq

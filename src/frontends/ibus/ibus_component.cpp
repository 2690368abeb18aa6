#include "frontends/ibus/ibus_component.h"

namespace nq {

IBusEngineDesc* NewEngineDesc() {
    // The layout stays the user's own: the engine types through commits, never by
    // the keyboard's layout, and the keys it does not take keep their meaning.
    return ibus_engine_desc_new_varargs(
        "name", kIbusEngineName, "longname", "Numquill", "description",
        "Type with the numeric keypad as on a phone: MultiTap, SingleTap with a learning "
        "dictionary, Numbers",
        "language", "en", "license", "GPL", "author", "Numquill", "icon", "numquill", "layout",
        "default", "symbol", "#", "rank", 0, "setup", "", nullptr);
}

std::string EnginesXml() {
    IBusEngineDesc* desc = NewEngineDesc();
    g_object_ref_sink(desc);
    GString* out = g_string_new("<engines>\n");
    ibus_engine_desc_output(desc, out, 1);
    g_string_append(out, "</engines>\n");
    std::string xml(out->str, out->len);
    g_string_free(out, TRUE);
    g_object_unref(desc);
    return xml;
}

}  // namespace nq

// The reference of the IBus engine's figures: an engine that does nothing but commit
// the character of each key press at once, so that what is measured with it is
// IBus's own round trip. Started by ibus-daemon (--ibus) from its component file.
#include <ibus.h>

#include <string>

namespace {

gboolean OnKey(IBusEngine* engine, guint keyval, guint, guint state, gpointer) {
    if ((state & IBUS_RELEASE_MASK) != 0) {
        return FALSE;
    }
    const gunichar c = ibus_keyval_to_unicode(keyval);
    if (c == 0) {
        return FALSE;
    }
    gchar utf8[8] = {};
    g_unichar_to_utf8(c, utf8);
    ibus_engine_commit_text(engine, ibus_text_new_from_string(utf8));
    return TRUE;
}

struct Host {
    GDBusConnection* connection;
    guint engines = 0;
};

IBusEngine* CreateEngine(IBusFactory*, const gchar* name, gpointer data) {
    auto& host = *static_cast<Host*>(data);
    const std::string path =
        "/org/freedesktop/IBus/Engine/BenchEmpty/" + std::to_string(++host.engines);
    IBusEngine* engine =
        ibus_engine_new_with_type(IBUS_TYPE_ENGINE, name, path.c_str(), host.connection);
    g_signal_connect(engine, "process-key-event", G_CALLBACK(OnKey), nullptr);
    return engine;
}

}  // namespace

int main() {
    ibus_init();
    IBusBus* bus = ibus_bus_new();
    if (!ibus_bus_is_connected(bus)) {
        return 1;
    }
    g_signal_connect(bus, "disconnected", G_CALLBACK(+[](IBusBus*, gpointer) { ibus_quit(); }),
                     nullptr);
    Host host{ibus_bus_get_connection(bus)};
    IBusFactory* factory = ibus_factory_new(host.connection);
    g_signal_connect(factory, "create-engine", G_CALLBACK(CreateEngine), &host);
    ibus_bus_request_name(bus, "org.freedesktop.IBus.NumquillBenchEmpty", 0);
    ibus_main();
    g_object_unref(factory);
    g_object_unref(bus);
    return 0;
}

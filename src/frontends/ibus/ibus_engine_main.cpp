// The IBus engine: started by ibus-daemon with --ibus as its component file says, or
// by hand (it then registers itself with the running daemon). --xml prints the
// engine's description for the component file.
#include <glib-unix.h>
#include <ibus.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "frontends/ibus/glib_clock.h"
#include "frontends/ibus/ibus_component.h"
#include "frontends/ibus/ibus_front.h"
#include "platform/xdg/xdg_program_files.h"

namespace {

constexpr const char* kUsage =
    "Usage: numquill-ibus-engine [--ibus | --xml]\n"
    "  --ibus  started by ibus-daemon\n"
    "  --xml   print the engine's description and exit\n";

// Answers the factory's create-engine signal; `data` is the front that Run connected. A name other
// than the engine's own gets nullptr.
IBusEngine* CreateEngine(IBusFactory*, const gchar* name, gpointer data) {
    if (g_strcmp0(name, nq::kIbusEngineName) != 0) {
        return nullptr;
    }
    return static_cast<nq::IbusFront*>(data)->NewEngine(name);
}

// GLib calls this from the main loop, not inside the signal handler, so ordinary calls are
// allowed. Ending the loop lets Run go on to front.Exit(); the source stays installed for a
// further signal.
gboolean Quit(gpointer) {
    ibus_quit();
    return G_SOURCE_CONTINUE;
}

// Connects to the bus, starts the front, offers the factory, then stays in the main loop until a
// signal or a lost connection ends it. Returns the exit code: 1 without a daemon, 0 after a normal
// end.
int Run(bool byDaemon) {
    ibus_init();
    IBusBus* bus = ibus_bus_new();
    if (!ibus_bus_is_connected(bus)) {
        std::fputs("numquill-ibus-engine: IBus is not running (no ibus-daemon to connect to).\n",
                   stderr);
        g_object_unref(bus);
        return 1;
    }
    g_signal_connect(bus, "disconnected", G_CALLBACK(+[](IBusBus*, gpointer) { ibus_quit(); }),
                     nullptr);

    nq::GlibClock clock;
    nq::IbusFront front(clock, nq::XdgProgramFiles(), ibus_bus_get_connection(bus));
    front.Start();
    // The daemon ends its engines with SIGTERM: the settings are saved as at any exit.
    g_unix_signal_add(SIGTERM, Quit, nullptr);
    g_unix_signal_add(SIGINT, Quit, nullptr);

    // The factory is on the connection before the name is requested or the component registered,
    // so the daemon can ask for an engine as soon as it knows of either.
    IBusFactory* factory = ibus_factory_new(ibus_bus_get_connection(bus));
    g_signal_connect(factory, "create-engine", G_CALLBACK(CreateEngine), &front);
    if (byDaemon) {
        ibus_bus_request_name(bus, nq::kIbusBusName, 0);
    } else {
        IBusComponent* component = ibus_component_new_varargs(
            "name", nq::kIbusBusName, "description", "Numquill", "version", "1", "license", "GPL",
            "author", "Numquill", "exec", "", "textdomain", "numquill", nullptr);
        ibus_component_add_engine(component, nq::NewEngineDesc());
        ibus_bus_register_component(bus, component);
        g_object_unref(component);
    }
    ibus_main();
    // The session ends while the bus objects still exist.
    front.Exit();
    g_object_unref(factory);
    g_object_unref(bus);
    return 0;
}

}  // namespace

// Returns Run's code, 1 for an exception out of it, 0 for --xml and --help, and 2 for an unknown
// argument. The first argument other than --ibus or -i decides at once, so "--ibus --xml" only
// prints.
int main(int argc, char** argv) {
    bool byDaemon = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ibus") == 0 || std::strcmp(argv[i], "-i") == 0) {
            byDaemon = true;
        } else if (std::strcmp(argv[i], "--xml") == 0 || std::strcmp(argv[i], "-x") == 0) {
            std::fputs(nq::EnginesXml().c_str(), stdout);
            return 0;
        } else {
            std::fputs(kUsage, std::strcmp(argv[i], "--help") == 0 ? stdout : stderr);
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    try {
        return Run(byDaemon);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "numquill-ibus-engine: %s\n", e.what());
        return 1;
    }
}

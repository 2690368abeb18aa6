#pragma once

#include <ibus.h>

#include <string>

namespace nq {

// What IBus lists of the engine: its name, the language and layout it goes with,
// the panel's symbol.
inline constexpr const char* kIbusEngineName = "numquill";
inline constexpr const char* kIbusBusName = "org.freedesktop.IBus.Numquill";

// The engine's description (floating reference, as IBus's constructors give it).
IBusEngineDesc* NewEngineDesc();
// The <engines> element of a component file, as `--xml` prints it.
std::string EnginesXml();

}  // namespace nq

/*
 * Gathers references to the members of one Core, so that a test can name a part directly. The
 * constructor binds them all and they can't be bound anew later, so an object of this class serves
 * a single core and must not be used after that core is gone.
 */
#pragma once

#include "core/core.h"

namespace nq {

// The core's parts, for tests that look inside it or drive one part directly.
class CoreParts {
  public:
    explicit CoreParts(Core& core)
        : platform(core.platform),
          settings(core.settings),
          state(core.state),
          buffer(core.buffer),
          tables(core.tables),
          output(core.output),
          numLock(core.numLock),
          errors(core.errors),
          modes(core.modes),
          dictionary(core.dictionary),
          prediction(core.prediction),
          strip(core.strip),
          adder(core.adder),
          pump(core.pump),
          hook(core.hook),
          office(core.office),
          multiTap(core.multiTap),
          singleTap(core.singleTap) {}

    // Each is the core's own object, not a copy: what a test changes here, the core sees.
    Platform& platform;
    Settings& settings;
    KeybState& state;
    KeyBuffer& buffer;
    KeypadTables& tables;
    KeystrokeOutput& output;
    NumLock& numLock;
    ErrorMessage& errors;
    TypeModeSwitch& modes;
    Dictionary& dictionary;
    MainHandler& prediction;
    CandidateStrip& strip;
    WordAdder& adder;
    KeyPump& pump;
    KeybHook& hook;
    OfficeWindows& office;
    MultiTapEngine& multiTap;
    SingleTapEngine& singleTap;
};

}  // namespace nq

/*
 * Passes fcitx5's events to the one engine session and hands its verdict on keys back. Activation
 * and key events point the client at a field through Focus; deactivation and reset both end in
 * EndWord, which tells the session whether the preedit already reached the text. `session` is
 * empty when the start failed, so the methods check it before use.
 */
#include "frontends/fcitx5/numquill_engine.h"

#include <exception>

#include <fcitx-utils/log.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/statusarea.h>

#include "keys/type_modes.h"
#include "platform/xdg/xdg_program_files.h"

namespace nq {

namespace {

FCITX_DEFINE_LOG_CATEGORY(numquill_log, "numquill");

// The modifier bits of fcitx5's key states that are also the engine's (ime_mod).
constexpr std::uint32_t kModifierBits = 0xff;

}  // namespace

NumquillEngine::NumquillEngine(fcitx::Instance* instance)
    : instance(instance),
      wayland(instance->addonManager()),
      menu(instance->userInterfaceManager(),
           [this](int mode) {
               // Empty while the constructor runs and after a failed start; a pick then does
               // nothing.
               if (session) {
                   session->SetMode(mode);
                   wayland.Flush();
               }
           }),
      client(menu),
      clock(instance->eventLoop(), [this] { wayland.Flush(); }),
      // fcitx5 owns each input context's property and deletes it with the context.
      fieldIds([this](fcitx::InputContext&) { return new FieldId(++lastField); }) {
    instance->inputContextManager().registerProperty("numquill-field", &fieldIds);
    // Commits are watched whoever makes them, so that the client can tell when a preedit went into
    // the text without the engine.
    commitWatch = instance->watchEvent(
        fcitx::EventType::InputContextCommitString, fcitx::EventWatcherPhase::Default,
        [this](fcitx::Event& event) {
            const auto& commit = static_cast<const fcitx::CommitStringEvent&>(event);
            client.Committed(commit.inputContext(), commit.text());
        });
    try {
        session.emplace(client, clock, XdgProgramFiles());
        session->Start();
    } catch (const std::exception& e) {
        // Without its files the engine takes no key: the pad types as it would without it.
        FCITX_LOGC(numquill_log, Error) << "Numquill cannot start: " << e.what();
        session.reset();
    }
}

NumquillEngine::~NumquillEngine() {
    if (session) {
        // Exit runs while the client and the clock, declared before the session, still exist.
        session->Exit();
    }
}

void NumquillEngine::Focus(fcitx::InputContext* ic) {
    // The client gets its context first: whatever the session shows on FocusIn goes to the new
    // field.
    client.SetContext(ic);
    if (session) {
        session->FocusIn(ic->propertyFor(&fieldIds)->Id());
    }
}

void NumquillEngine::keyEvent(const fcitx::InputMethodEntry&, fcitx::KeyEvent& event) {
    if (!session) {
        return;
    }
    auto* ic = event.inputContext();
    // A key can come from a context that is not the client's current one; the session must change
    // fields before it sees the key.
    if (client.Context() != ic) {
        Focus(ic);
    }
    const fcitx::Key key = event.rawKey();
    const auto modifiers = static_cast<std::uint32_t>(key.states()) & kModifierBits;
    // A key the session declines is left unfiltered and goes on its way.
    if (session->ProcessKey(key.sym(), !event.isRelease(), modifiers)) {
        event.filterAndAccept();
    }
}

void NumquillEngine::activate(const fcitx::InputMethodEntry&, fcitx::InputContextEvent& event) {
    auto* ic = event.inputContext();
    FCITX_LOGC(numquill_log, Debug)
        << "activate, capabilities " << static_cast<std::uint64_t>(ic->capabilityFlags());
    Focus(ic);
    ic->statusArea().addAction(fcitx::StatusGroup::InputMethod, &menu.Entry());
    if (session) {
        client.ShowMode(session->Mode());
    }
}

void NumquillEngine::deactivate(const fcitx::InputMethodEntry&, fcitx::InputContextEvent& event) {
    EndWord(event);
}

void NumquillEngine::reset(const fcitx::InputMethodEntry&, fcitx::InputContextEvent& event) {
    EndWord(event);
}

void NumquillEngine::EndWord(fcitx::InputContextEvent& event) {
    auto* ic = event.inputContext();
    if (!session || client.Context() != ic) {
        return;  // nothing of this field's is under way
    }
    // Any event but a reset counts as leaving, a switch of input method included.
    const bool leaving = event.type() != fcitx::EventType::InputContextReset;
    // Asked before the session ends the word and before the context is dropped, since both can
    // change what the client knows of the preedit.
    const bool committed = client.PreeditCommittedElsewhere(leaving);
    FCITX_LOGC(numquill_log, Debug)
        << (leaving ? "focus out" : "reset") << ", event "
        << static_cast<std::uint32_t>(event.type())
        << (committed ? ", preedit committed by fcitx5 or the application" : "");
    if (leaving) {
        session->FocusOut(committed);
        // Dropped only after FocusOut, so that the session's last edits still reach this field.
        client.SetContext(nullptr);
    } else {
        session->Reset(committed);
    }
}

std::string NumquillEngine::ModeName() const {
    // No session reads as off; a mode outside the table gives an empty name.
    const int mode = session ? session->Mode() : kOff;
    if (mode < 0 || mode >= static_cast<int>(kTypeModeLooks.size())) {
        return {};
    }
    return kTypeModeLooks[static_cast<std::size_t>(mode)].name;
}

std::string NumquillEngine::subMode(const fcitx::InputMethodEntry&, fcitx::InputContext&) {
    return ModeName();
}

std::string NumquillEngine::subModeLabelImpl(const fcitx::InputMethodEntry&, fcitx::InputContext&) {
    return ModeName();
}

}  // namespace nq

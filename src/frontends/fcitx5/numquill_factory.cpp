#include <fcitx/addonfactory.h>
#include <fcitx/addonmanager.h>

#include "frontends/fcitx5/numquill_engine.h"

namespace nq {

// What fcitx5 asks for when it loads the addon.
class NumquillEngineFactory : public fcitx::AddonFactory {
  public:
    fcitx::AddonInstance* create(fcitx::AddonManager* manager) override {
        return new NumquillEngine(manager->instance());  // fcitx5 owns its addons
    }
};

}  // namespace nq

FCITX_ADDON_FACTORY(nq::NumquillEngineFactory);

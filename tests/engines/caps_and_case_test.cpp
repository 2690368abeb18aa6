// Caps Lock and the case key (pad +) give the same letters for the same keys on every
// platform: one table of cases, run on the simulated desktop here and, cross-built, under
// wine with the Windows build of the same core.
#include <gtest/gtest.h>

#include "platform/virtual_keys.h"
#include "support/sim_core.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using test::SimCore;

struct CaseKeyCase {
    const char* name;
    int mode;
    bool capsLock;
    std::vector<int> keys;
    const char* text;  // the field afterwards, | the caret, [] a selection
};

class CapsAndCase : public testing::TestWithParam<CaseKeyCase> {};

TEST_P(CapsAndCase, TypeTheSameLetters) {
    const CaseKeyCase& c = GetParam();
    const test::TempDictionary words({{"hello", 10}, {"he", 8}, {"help", 5}, {"if", 3}});
    SimCore sim(c.mode);
    words.OpenInto(sim.parts.dictionary);
    sim.parts.prediction.InitPrediction();
    sim.desktop.capsLock = c.capsLock;
    sim.PressKeys(c.keys, 150);
    sim.Run(2000);  // MultiTap's letter committed
    EXPECT_EQ(sim.Field(), c.text);
}

constexpr int k0 = vk::Numpad0;
constexpr int k4 = vk::Numpad4;
constexpr int k5 = vk::Numpad5;
constexpr int k6 = vk::Numpad6;
constexpr int k8 = vk::Numpad8;
constexpr int k9 = vk::Numpad9;
constexpr int kCase = vk::Add;

INSTANTIATE_TEST_SUITE_P(
    Modes, CapsAndCase,
    testing::Values(
        CaseKeyCase{"multitap", kMultiTap, false, {k8, k9, k9}, "ae|"},
        CaseKeyCase{"multitap_case_key", kMultiTap, false, {k8, kCase, k9}, "Ad|"},
        CaseKeyCase{"multitap_caps_case_key", kMultiTap, true, {k8, kCase, k9}, "AD|"},
        CaseKeyCase{"singletap", kSingleTap, false, {k4, k9, k5, k5, k6, k0}, "hello |"},
        CaseKeyCase{"singletap_caps", kSingleTap, true, {k4, k9, k5, k5, k6, k0}, "HELLO |"},
        CaseKeyCase{
            "singletap_case_key", kSingleTap, false, {k4, k9, k5, k5, k6, kCase, k0}, "Hello |"},
        CaseKeyCase{"singletap_case_twice",
                    kSingleTap,
                    false,
                    {k4, k9, k5, k5, k6, kCase, kCase, k0},
                    "HELLO |"},
        CaseKeyCase{"singletap_plus", kSingleTapPlus, false, {k4, k9, k5}, "hel[|lo]"},
        CaseKeyCase{"singletap_plus_caps", kSingleTapPlus, true, {k4, k9, k5}, "HEL[|LO]"},
        CaseKeyCase{
            "singletap_plus_case_key", kSingleTapPlus, false, {k4, k9, k5, kCase}, "Hel[|lo]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nq

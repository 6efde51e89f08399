// What every built plug-in must answer through its exports, whatever its effect.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/kernel-standin/testing.h"
#include "tests/support/plugin_fixture.h"
#include "tests/support/export_probe.h"

using namespace kuvhost;

namespace {

// Parameterised by a plug-in name; the tests load that plug-in afresh, so no handle carries over
// from one test to the next.
class EveryPlugin : public ::testing::TestWithParam<std::string> {};

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so dashes are
// replaced. Two plug-ins whose names differ only in '-' against '_' would collide.
std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

}  // namespace

// The callee takes its arguments off the stack, so a wrong count would leave the caller's stack
// pointer shifted after the call.
TEST_P(EveryPlugin, EachExportRemovesExactlyItsOwnArguments) {
    PluginHandle plugin = kuvtest::loadBuiltPlugin(GetParam());
    ASSERT_TRUE(plugin);
    kuvtest::ExportProbe probe;
    // k indexes both export tables, so the bound has to follow their length.
    for (int k = 0; k < 21; ++k)
        EXPECT_EQ(probe.bytesRemoved(*plugin, k), kExportArgumentBytes[k]) << kExportNames[k];
}

TEST_P(EveryPlugin, AnswersTheFixedDeclarations) {
    PluginHandle plugin = kuvtest::loadBuiltPlugin(GetParam());
    ASSERT_TRUE(plugin);
    const Declarations declared = readDeclarations(*plugin);
    EXPECT_EQ(declared.version, 2);
    EXPECT_EQ(declared.totalSize, 0);
    EXPECT_LE(declared.name.size(), 31u);
    // rfind with position 0 can match only at the very start, which makes it a prefix test: a
    // prefix further inside the name does not count.
    const bool known = declared.name.rfind("Pattern: ", 0) == 0 ||
                       declared.name.rfind("Color: ", 0) == 0 ||
                       declared.name.rfind("Border: ", 0) == 0;
    EXPECT_TRUE(known) << declared.name;
    for (const SliderInfo& slider : declared.sliders) {
        EXPECT_LE(slider.label.size(), 19u);
        EXPECT_TRUE(slider.active == 0 || slider.active == 1);
        EXPECT_GE(slider.defaultSetting, 0);
        EXPECT_LE(slider.defaultSetting, 255);
    }
    // The class word agrees with what the plug-in declares elsewhere.
    EXPECT_EQ((declared.classWord & kHasRectWidth) != 0, declared.rectWidth == 20);
    EXPECT_EQ((declared.classWord & kIsBorder) != 0, declared.name.rfind("Border: ", 0) == 0);
    // Exactly one of the two bits has to be set; both or neither fails.
    EXPECT_NE((declared.classWord & kHasFilter) != 0, (declared.classWord & kHasComputeBorder) != 0);
    // The argument must have no influence: each value has to bring the same answers.
    for (int32_t ignored : {0, 1, -1}) {
        EXPECT_EQ(plugin->call.nameBitmap(ignored), 0);
        EXPECT_EQ(plugin->call.icon(ignored), 0);
        EXPECT_EQ(plugin->call.infoBitmap(ignored), 0);
        EXPECT_EQ(plugin->call.infoText(ignored), 0);
        EXPECT_EQ(plugin->call.special(ignored), 0);
        EXPECT_EQ(plugin->call.margin(ignored), declared.margin);
        EXPECT_EQ(plugin->call.rectwidth(ignored), declared.rectWidth);
    }
}

TEST_P(EveryPlugin, AnswersSlidersBeyondTheTableWithFehler) {
    PluginHandle plugin = kuvtest::loadBuiltPlugin(GetParam());
    ASSERT_TRUE(plugin);
    // 7 is the first index past the seven sliders. The last two values turn negative when read as
    // signed, so a check of the upper bound alone would let them through.
    for (uint32_t index : {7u, 8u, 255u, 0x80000000u, 0xFFFFFFFFu}) {
        char text[32];
        // With no zero byte in the buffer beforehand, the comparison holds only if the export
        // writes its own terminator.
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(plugin->call.sliderDescription(index, text), 0);
        EXPECT_STREQ(text, "FEHLER");
        EXPECT_EQ(plugin->call.sliderDefaultSetting(index), 0);
        EXPECT_EQ(plugin->call.sliderIsActive(index), 0);
    }
}

TEST_P(EveryPlugin, CopiesTextsWithTheirTerminatorOnly) {
    PluginHandle plugin = kuvtest::loadBuiltPlugin(GetParam());
    ASSERT_TRUE(plugin);
    char text[64];
    std::memset(text, 'x', sizeof text);
    plugin->call.nameText(text);
    const size_t length = std::strlen(text);
    // For a 15-character name the terminator is at 15 and byte 16 must still be 'x'; copying a
    // whole fixed-size field would overwrite it.
    EXPECT_EQ(text[length + 1], 'x');
}

// A host moves or frees its parameter block once KUV_filter returns, so each call leaves the
// block locked as often as it found it: unlocked, as a host hands it over, or still held.
TEST_P(EveryPlugin, LeavesTheParameterBlockLockedAsItFoundIt) {
    PluginHandle plugin = kuvtest::loadBuiltPlugin(GetParam());
    ASSERT_TRUE(plugin);
    kuvtest::ExportProbe probe;
    // A missing unlock shows even from 0; counts above 0 also reveal one unlock too many. The
    // locks are drained after each round, so the next starts from none.
    for (int32_t held : {0, 1, 2}) {
        SCOPED_TRACE("locked " + std::to_string(held) + " times by the host");
        for (int32_t k = 0; k < held; ++k) GlobalLock(probe.parameterBlock);
        ASSERT_EQ(kuvGlobalLockCount(probe.parameterBlock), held);
        for (int call = 0; call < 2; ++call) {
            EXPECT_EQ(plugin->call.filter(probe.parameterBlock), 0);
            EXPECT_EQ(kuvGlobalLockCount(probe.parameterBlock), held) << "after call " << call + 1;
        }
        while (kuvGlobalLockCount(probe.parameterBlock) > 0) GlobalUnlock(probe.parameterBlock);
    }
}

// GlobalLock gives nothing for a null handle: the call paints nothing and answers 0.
TEST_P(EveryPlugin, AnswersABlockThatCannotBeLockedWith0) {
    PluginHandle plugin = kuvtest::loadBuiltPlugin(GetParam());
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->call.filter(nullptr), 0);
}

INSTANTIATE_TEST_SUITE_P(Built, EveryPlugin, ::testing::ValuesIn(kuvtest::builtPlugins()), testName);

TEST(PluginLoading, RejectsFilesThatAreNoPlugin) {
    std::string error;
    EXPECT_FALSE(loadPlugin(kuvtest::pluginPath("no-such-plugin"), error));
    EXPECT_NE(error, "");
    // Emptied so that the first message cannot satisfy the check below.
    error.clear();
    // The kernel stand-in is a shared library but lacks the exports.
    EXPECT_FALSE(loadPlugin(std::string(KUV_PLUGIN_DIR) + "/libkuvkernel.so", error));
    // Naming the export shows that the library was opened and turned down for its missing symbol.
    EXPECT_NE(error.find("KUV_version"), std::string::npos) << error;
}

// Every plug-in's recorded renders: the bytes each case paints must hash to the table's digest.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/digests/render_digests.h"
#include "tests/support/plugin_fixture.h"

namespace {

kuvdigest::DigestTable readRecordedTable() {
    kuvdigest::DigestTable table;
    std::string error;
    EXPECT_TRUE(kuvdigest::readTable(KUV_DIGEST_TABLE, table, error)) << error;
    return table;
}

class RenderDigests : public ::testing::TestWithParam<std::string> {};

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace

TEST_P(RenderDigests, MatchTheRecordedTable) {
    kuvhost::PluginHandle plugin = kuvtest::loadBuiltPlugin(GetParam());
    ASSERT_TRUE(plugin);
    for (const std::string& difference :
         kuvdigest::compareWithTable(*plugin, GetParam(), kuvtest::pluginPath(GetParam()), readRecordedTable()))
        ADD_FAILURE() << difference;
}

INSTANTIATE_TEST_SUITE_P(Plugins, RenderDigests, ::testing::ValuesIn(kuvtest::builtPlugins()), testName);

TEST(RenderDigestTable, HoldsEveryBuiltPluginAndNoOther) {
    std::set<std::string> recorded;
    for (const auto& [plugin, cases] : readRecordedTable()) recorded.insert(plugin);
    const std::vector<std::string> built = kuvtest::builtPlugins();
    EXPECT_EQ(recorded, std::set<std::string>(built.begin(), built.end()));
}

TEST(RenderDigestTable, CasesHaveNamesOfTheirOwnAndRenderWithKuvhostsOptions) {
    std::set<std::string> names;
    for (const kuvdigest::RenderCase& c : kuvdigest::renderCases()) {
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        EXPECT_EQ(c.name.find(' '), std::string::npos) << c.name;
    }
    // The command a difference names renders the case as kuvhost would.
    const auto cases = kuvdigest::renderCases();
    const auto named = [&](const std::string& name) {
        for (const auto& c : cases)
            if (c.name == name) return kuvdigest::kuvhostOptions(c);
        return std::string("(no case " + name + ")");
    };
    EXPECT_EQ(named("defaults"), "--size 320x240");
    EXPECT_NE(named("mask-margin-seeded").find("--margin 30 --mask-enabled --border-color 204080"),
              std::string::npos);
    EXPECT_NE(named("origin-16-bit-low").find("--origin -32768,-32768"), std::string::npos);
    EXPECT_NE(named("repeat-3").find("--repeat 3"), std::string::npos);
}

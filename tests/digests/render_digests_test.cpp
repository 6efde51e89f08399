// Every plug-in's recorded renders: the bytes each case paints must hash to the table's digest.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/digests/render_digests.h"
#include "tests/support/plugin_fixture.h"

namespace {

// A failed read is only an EXPECT, so the caller still gets a table, possibly empty or partial,
// and its own checks then fail as well.
kuvdigest::DigestTable readRecordedTable() {
    kuvdigest::DigestTable table;
    std::string error;
    EXPECT_TRUE(kuvdigest::readTable(KUV_DIGEST_TABLE, table, error)) << error;
    return table;
}

// A plug-in's cases in groups that run side by side: the single renders, and the sweeps of
// each slider.
struct CaseGroup {
    std::string plugin;
    int32_t sweptSlider;   // -1: the single renders
};

// Starting at -1 gives eight groups a plug-in: one for the single renders, then sliders 0 to 6.
std::vector<CaseGroup> caseGroups() {
    std::vector<CaseGroup> groups;
    for (const std::string& plugin : kuvtest::builtPlugins())
        for (int32_t slider = -1; slider < 7; ++slider) groups.push_back({plugin, slider});
    return groups;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CaseGroup.
void PrintTo(const CaseGroup& group, std::ostream* out) {
    *out << group.plugin << (group.sweptSlider < 0 ? " renders" : " sweeps of slider " + std::to_string(group.sweptSlider));
}

class RenderDigests : public ::testing::TestWithParam<CaseGroup> {};

// GoogleTest takes only letters, digits and underscores here, and the names must be unique: "a-b"
// with slider 3 becomes "a_b_slider_3", and a plug-in called "a_b" would collide with it.
std::string testName(const ::testing::TestParamInfo<CaseGroup>& info) {
    std::string name = info.param.plugin;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + (info.param.sweptSlider < 0 ? "_renders" : "_slider_" + std::to_string(info.param.sweptSlider));
}

}  // namespace

TEST_P(RenderDigests, MatchTheRecordedTable) {
    const CaseGroup& group = GetParam();
    kuvhost::PluginHandle plugin = kuvtest::loadBuiltPlugin(group.plugin);
    // Must be fatal, as the handle is dereferenced below.
    ASSERT_TRUE(plugin);
    std::vector<kuvdigest::RenderCase> cases;
    // Keeps this group's share of the list; a slider without a sweep leaves it empty and nothing
    // is compared.
    for (const kuvdigest::RenderCase& c : kuvdigest::renderCases())
        if (c.sweptSlider == group.sweptSlider) cases.push_back(c);
    const kuvdigest::DigestTable table = readRecordedTable();
    for (const std::string& difference : kuvdigest::compareWithTable(
             *plugin, group.plugin, kuvtest::pluginPath(group.plugin), table, cases))
        ADD_FAILURE() << difference;
    // Unlisted cases belong to the plug-in, not to a slider, so one group of the eight reports
    // them and each shows once.
    if (group.sweptSlider < 0)
        for (const std::string& unlisted : kuvdigest::unlistedCases(group.plugin, table)) ADD_FAILURE() << unlisted;
}

INSTANTIATE_TEST_SUITE_P(Plugins, RenderDigests, ::testing::ValuesIn(caseGroups()), testName);

TEST(RenderDigestTable, HoldsEveryBuiltPluginAndNoOther) {
    std::set<std::string> recorded;
    for (const auto& [plugin, cases] : readRecordedTable()) recorded.insert(plugin);
    const std::vector<std::string> built = kuvtest::builtPlugins();
    // Equal sets catch both a built plug-in without records and records of a plug-in no longer
    // built.
    EXPECT_EQ(recorded, std::set<std::string>(built.begin(), built.end()));
}

TEST(RenderDigestTable, CasesHaveNamesOfTheirOwnAndRenderWithKuvhostsOptions) {
    std::set<std::string> names;
    for (const kuvdigest::RenderCase& c : kuvdigest::renderCases()) {
        // The table is keyed by case name, so two cases of one name would share a digest.
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        // Spaces separate the fields of a table line.
        EXPECT_EQ(c.name.find(' '), std::string::npos) << c.name;
    }
    // The command a difference names renders the case as kuvhost would.
    const auto cases = kuvdigest::renderCases();
    const auto named = [&](const std::string& name) {
        for (const auto& c : cases)
            if (c.name == name) return kuvdigest::kuvhostOptions(c);
        // Contains none of the options looked for below, so a renamed or dropped case fails its
        // check.
        return std::string("(no case " + name + ")");
    };
    EXPECT_EQ(named("defaults"), "--size 320x240");
    EXPECT_NE(named("mask-margin-seeded").find("--margin 30 --mask-enabled --border-color 204080"),
              std::string::npos);
    EXPECT_NE(named("origin-16-bit-low").find("--origin -32768,-32768"), std::string::npos);
    EXPECT_NE(named("repeat-3").find("--repeat 3"), std::string::npos);
}

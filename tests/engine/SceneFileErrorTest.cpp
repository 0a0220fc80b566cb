/*
 * Feeds faulty scene files to the loader and checks that each one is refused as a whole, with one
 * error line that names the place of the fault. The table kCases drives a parameterised test: it
 * loads a good scene, then the bad one, and expects the good scene to be untouched. Separate tests
 * cover the limits on nesting objects, on nesting prefab files and on the length of a log line,
 * from the accepted side as well where the exact boundary matters.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "support/TestWorld.h"

using test_support::TestWorld;

namespace {

// A component with fields of many kinds, so that the table can provoke the error of each kind of
// value: numbers, a switch, a vector, references, an event and a list.
struct Typed : engine::Component {
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string text;
    glm::vec3 offset{0};
    engine::Ref<engine::GameObject> other;
    engine::Ref<Typed> peer;
    engine::SceneEvent clicked;
    std::vector<engine::Ref<engine::GameObject>> list;
    // Takes no parameter on purpose: the case that binds it with an "arg" depends on that.
    void Ping() {}
};

struct Case {
    // Serves as failure text and, stripped to letters and digits, as the test's name, so it must
    // stay unique after stripping.
    const char* what;
    // An owning string, because the deeply nested scenes are built at run time.
    std::string scene;
    // Only a part of the expected log line; it is searched for, not compared whole.
    const char* message;
};

// A scene whose first object holds `levels` objects, each the child of the last.
std::string nestedObjects(int levels) {
    // Each round adds one opening and one closing half, so the brackets balance. Two levels give
    // an object N whose only child is an N with an empty child list, two objects in all.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + close + "]}";
}

// A field value of `levels` arrays inside each other.
std::string nestedArrays(int levels) {
    // The count and character form of the string constructor repeats the bracket, so 3 levels
    // yield [[[]]].
    return R"({"objects": [{"name": "A", "components": [{"type": "Typed", "list": )" + std::string(levels, '[') +
           std::string(levels, ']') + "}]}]}";
}

// Each row breaks one rule, and near neighbours separate checks that are easily confused. 1e39
// fits a double but not a float, so the field reader refuses it by field name; 1e400 fits no
// double and fails in the parser with a JSON position. 65 nested objects make only 132 JSON levels
// and so meet the object limit of 64, while 20000 run into the JSON limit of 256 first.
// 18446744073709551516 is 2^64 - 100 and would turn into -100 if it wrapped.
const Case kCases[] = {
    {"broken JSON", R"({"objects": [)", "Scene: [scene 'Bad'] is not valid JSON"},
    {"unknown top-level key", R"({"objects": [], "extra": 1})", "unknown key \"extra\" at the top of the scene"},
    {"object without a name", R"({"objects": [{"tag": "x"}]})", "an object needs a \"name\" text"},
    {"unknown object key", R"({"objects": [{"name": "A", "positon": [0,0,0]}]})",
     "object 'A': unknown key \"positon\""},
    {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})", "object 'A', field 'layer': layer must be 0 to 31"},
    {"unknown component type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
     "object 'A/B', component 'Nope': unknown component type"},
    {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Typed", "cuont": 1}]}]})",
     "object 'A', component 'Typed', field 'cuont': unknown field"},
    {"wrong integer", R"({"objects": [{"name": "A", "components": [{"type": "Typed", "count": 1.5}]}]})",
     "field 'count': expected an integer"},
    {"wrong number", R"({"objects": [{"name": "A", "components": [{"type": "Typed", "speed": "fast"}]}]})",
     "field 'speed': expected a number"},
    {"wrong bool", R"({"objects": [{"name": "A", "components": [{"type": "Typed", "on": 1}]}]})",
     "field 'on': expected true or false"},
    {"wrong vector", R"({"objects": [{"name": "A", "components": [{"type": "Typed", "offset": [1, 2]}]}]})",
     "field 'offset': expected an array of 3 numbers"},
    {"wrong position", R"({"objects": [{"name": "A", "position": "here"}]})", "object 'A', field 'position'"},
    {"unresolved reference", R"({"objects": [{"name": "A", "components": [{"type": "Typed", "other": "Ghost"}]}]})",
     "object 'A', component 'Typed', field 'other': no object at path 'Ghost'"},
    {"unresolved reference in a list",
     R"({"objects": [{"name": "A", "components": [{"type": "Typed", "list": ["A", "A/Ghost"]}]}]})",
     "field 'list': no object at path 'A/Ghost'"},
    {"component reference to an object without it",
     R"({"objects": [{"name": "A", "components": [{"type": "Typed", "peer": "B"}]}, {"name": "B"}]})",
     "field 'peer': object 'B' has no Typed"},
    {"ambiguous reference",
     R"({"objects": [{"name": "A", "components": [{"type": "Typed", "other": "Twin"}]}, {"name": "Twin"}, {"name": "Twin"}]})",
     "field 'other': path 'Twin' is ambiguous: 2 objects there are named 'Twin'"},
    {"binding to an unknown handler",
     R"({"objects": [{"name": "A", "components": [{"type": "Typed", "clicked": [{"target": "A", "component": "Typed", "method": "Pong"}]}]}]})",
     "field 'clicked': component 'Typed' has no handler 'Pong'"},
    {"binding with an argument the handler does not take",
     R"({"objects": [{"name": "A", "components": [{"type": "Typed", "clicked": [{"target": "A", "component": "Typed", "method": "Ping", "arg": 1}]}]}]})",
     "method 'Ping' takes no argument"},
    {"binding to a target without the component",
     R"({"objects": [{"name": "A", "components": [{"type": "Typed", "clicked": [{"target": "B", "component": "Typed", "method": "Ping"}]}]}, {"name": "B"}]})",
     "binding target 'B' has no Typed"},
    {"missing prefab", R"({"objects": [{"name": "A", "prefab": "nowhere"}]})",
     "object 'A': prefab 'nowhere' cannot be used: Scene: [prefab 'nowhere'] prefab not found"},
    {"prefab path outside the content folder", R"({"objects": [{"name": "A", "prefab": "../secrets"}]})",
     "is not a prefab name"},
    {"override of a component the prefab lacks",
     R"({"objects": [{"name": "A", "prefab": "box", "overrides": [{"component": "Button", "fields": {}}]}]})",
     "object 'A', component 'Button': the prefab object has no such component"},
    {"prefab that holds itself", R"({"objects": [{"name": "A", "prefab": "loop"}]})", "holds an instance of itself"},
    {"number beyond a double", R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})",
     "Scene: [scene 'Bad'] is not valid JSON at objects[0].position[1]: "},
    {"number beyond a double in a prefab", R"({"objects": [{"name": "A", "prefab": "far"}]})",
     "Scene: [prefab 'far'] is not valid JSON at position[2]: "},
    {"integer past 63 bits", R"({"objects": [{"name": "A", "components": [{"type": "Typed", "count": 18446744073709551516}]}]})",
     "field 'count': integer out of range"},
    {"number beyond a float", R"({"objects": [{"name": "A", "components": [{"type": "Typed", "speed": 1e39}]}]})",
     "field 'speed': number out of range"},
    {"vector beyond a float", R"({"objects": [{"name": "A", "components": [{"type": "Typed", "offset": [0, 0, -1e39]}]}]})",
     "field 'offset': number out of range"},
    {"position beyond a float", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
     "object 'A', field 'position': number out of range"},
    {"scale beyond a float", R"({"objects": [{"name": "A", "scale": [1, 1e300, 1]}]})",
     "object 'A', field 'scale': number out of range"},
    {"field written twice", R"({"objects": [{"name": "A", "components": [{"type": "Typed", "count": 1, "count": 2}]}]})",
     "is not valid JSON at objects[0].components[0].count: key \"count\" is written twice"},
    {"object key written twice", R"({"objects": [{"name": "A", "name": "B"}]})",
     "at objects[0].name: key \"name\" is written twice"},
    {"override path that is not a text",
     R"({"objects": [{"name": "A", "prefab": "box", "overrides": [{"path": 3, "component": "Typed", "fields": {"count": 1}}]}]})",
     "object 'A': an override's \"path\" must be a text"},
    {"unknown key in an override",
     R"({"objects": [{"name": "A", "prefab": "box", "overrides": [{"component": "Typed", "fields": {}, "feilds": {"count": 1}}]}]})",
     "object 'A': unknown key \"feilds\" in an override"},
    {"objects nested past 64 levels", nestedObjects(65), "objects nest deeper than 64 levels"},
    {"objects nested 20000 levels", nestedObjects(20000), "nests deeper than 256 levels"},
    {"arrays nested past 256 levels", nestedArrays(300),
     "is not valid JSON at objects[0].components[0].list[0][0][0]"},
    {"a rule over several fields", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Typed", "count": -1}]}]}]})",
     "object 'A/B', component 'Typed': count must not be negative"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class SceneFileErrors : public ::testing::TestWithParam<Case> {};

TEST_P(SceneFileErrors, FailTheWholeLoadWithAMessageThatNamesThePlaceAndKeepTheCurrentScene) {
    const Case& c = GetParam();
    // The prefabs are present in every case but matter only to those that name them: box has a
    // Typed and no Button, loop contains itself, and far holds a number that cannot be parsed.
    // Loading Good must not trip over the last two, or the count of one error below would be
    // wrong.
    TestWorld tw{engine::InlineScenes()
                     .scene("Good", R"({"objects": [{"name": "Stays"}]})")
                     .scene("Bad", c.scene)
                     .prefab("box", R"({"name": "Box", "components": [{"type": "Typed"}]})")
                     .prefab("loop", R"({"name": "Loop", "children": [{"name": "Again", "prefab": "loop"}]})")
                     .prefab("far", R"({"name": "Far", "position": [0, 0, 1e400]})")};
    // Registered before the first load, since the files refer to components, fields and handlers
    // by these texts. The validate rule sees the whole component after reading, which is why its
    // message names the component and no field.
    tw->types()
        .add<Typed>("Typed")
        .field("count", &Typed::count)
        .field("speed", &Typed::speed)
        .field("on", &Typed::on)
        .field("text", &Typed::text)
        .field("offset", &Typed::offset)
        .field("other", &Typed::other)
        .field("peer", &Typed::peer)
        .field("clicked", &Typed::clicked)
        .field("list", &Typed::list)
        .method("Ping", &Typed::Ping)
        .validate([](const Typed& t) { return t.count < 0 ? std::string("count must not be negative") : ""; });
    // A scene must already be running, otherwise nothing would show that a failed load leaves the
    // current one alone.
    tw.load("Good");
    const std::size_t rootsBefore = tw->rootCount();
    tw.load("Bad");

    EXPECT_EQ(tw->activeSceneName(), "Good") << c.what;
    EXPECT_EQ(tw->rootCount(), rootsBefore) << c.what << ": nothing of the bad file is kept";
    EXPECT_NE(tw->find("Stays"), nullptr) << c.what;
    // Asserted rather than expected: with no line captured, back() below would be undefined.
    // Exactly one also means that a fault does not set off a chain of follow-up errors.
    ASSERT_EQ(tw.log().count(engine::LogLevel::Error), 1) << c.what;
    const std::string& line = tw.log().captured().back().text;
    EXPECT_NE(line.find(c.message), std::string::npos) << c.what << "\n  got: " << line;
}

INSTANTIATE_TEST_SUITE_P(EachKind, SceneFileErrors, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "broken JSON" becomes "brokenJSON".
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold.
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST(SceneFileLimits, SixtyFourLevelsOfObjectsStillLoad) {
    // The accepted side of the boundary: one level more is the 65 case in the table.
    TestWorld tw{engine::InlineScenes().scene("Deep", nestedObjects(64))};
    tw.load("Deep");
    EXPECT_EQ(tw->activeSceneName(), "Deep");
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error), 0);
}

TEST(SceneFileLimits, PrefabsNestAtMostSixteenFiles) {
    // p0 holds an instance of p1, which holds one of p2, and so on.
    const auto chain = [](int files) {
        engine::InlineScenes scenes;
        for (int i = 0; i < files; ++i) {
            // The last file gets no child, which ends the chain. With 16 files, p0 to p14 each
            // point to the next one and p15 is a plain object.
            const std::string next = i + 1 < files ? R"(, "children": [{"name": "C", "prefab": "p)" +
                                                         std::to_string(i + 1) + R"("}])"
                                                   : "";
            scenes.prefab("p" + std::to_string(i), R"({"name": "P")" + next + "}");
        }
        return scenes.scene("Top", R"({"objects": [{"name": "A", "prefab": "p0"}]})");
    };
    // Uses p0 to p15, exactly the sixteen files allowed.
    TestWorld fits{chain(16)};
    fits.load("Top");
    EXPECT_EQ(fits->activeSceneName(), "Top");
    // Far longer than the limit, yet the message must name p16, the seventeenth file. That shows
    // the descent stops there instead of first following the chain to its end.
    TestWorld deep{chain(2000)};
    deep.load("Top");
    EXPECT_NE(deep->activeSceneName(), "Top");
    EXPECT_TRUE(deep.log().contains("Scene: [prefab 'p16'] prefabs nest deeper than 16 files")) << deep.log().captured().back().text;
}

TEST(SceneFileLimits, AHugeKeyIsCutInItsOneLogLine) {
    // A key of 1,048,576 bytes, which would otherwise be quoted in full in the error message.
    const std::string key(1 << 20, 'k');
    TestWorld tw{engine::InlineScenes().scene("Huge", R"({"objects": [{"name": "A", ")" + key + R"(": 1}]})")};
    tw.load("Huge");
    ASSERT_EQ(tw.log().count(engine::LogLevel::Error), 1);
    const std::string& line = tw.log().captured().back().text;
    // The line has to obey the limit and still be useful: its beginning, with the scene and the
    // object, survives, and a remark tells that bytes were cut.
    EXPECT_LE(line.size(), engine::kMaxLogLine);
    EXPECT_NE(line.find("Scene: [scene 'Huge'] object 'A': unknown key \"kkk"), std::string::npos) << line;
    EXPECT_NE(line.find("bytes cut"), std::string::npos) << line;
}

}  // namespace

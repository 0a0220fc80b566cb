/*
 * Reads glTF models built in memory and checks the parts, materials, joints and clips that come
 * out. The fixture supplies a skinned bar and an unskinned ball as JSON documents; a test may edit
 * the document first, and read() then packs it into bytes and parses it. Faults must surface as a
 * ContentError that names the file. The last test goes through ModelLibrary instead, with real
 * files in a temporary directory, to check sharing, repeated errors and inline replacements.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/core/ContentError.h"
#include "engine/model/Model.h"
#include "engine/model/ModelLibrary.h"
#include "support/GltfFixture.h"
#include "support/TempDir.h"

namespace {

using engine::ContentError;
using engine::Model;
using nlohmann::json;
using test_support::GltfFixture;

// The name passed here is what error messages show in brackets, so the fault cases below expect
// "[bar.glb]".
Model read(const json& doc) { return Model::fromBytes(GltfFixture::bytes(doc), "bar.glb"); }

TEST(Model, ABarReadsItsPartMaterialSkinAndClip) {
    const Model m = read(GltfFixture::bar());

    ASSERT_EQ(m.parts.size(), 1u);
    const Model::Part& part = m.parts[0];
    EXPECT_EQ(part.positions.size(), 12u);
    // 48 indices are 16 triangles over 12 shared vertices; index 0 is the full detail.
    EXPECT_EQ(part.indices[0].size(), 48u);
    EXPECT_TRUE(part.skinned());
    // The farthest vertices are 2 up and sqrt(0.125) off the axis, so the radius about the origin
    // is near 2.03.
    EXPECT_NEAR(part.boundsRadius, std::sqrt(4.0f + 0.125f), 1e-4f);
    // Reordered vertices keep their weights: the top level is all Tip.
    for (std::size_t v = 0; v < part.positions.size(); ++v) {
        // The bar is 2 high, so Tip's weight rises from 0 at the foot through 0.5 at height 1 to 1
        // at the top.
        const float tip = part.positions[v].y * 0.5f;
        EXPECT_FLOAT_EQ(part.weights[v][1], tip) << "vertex " << v;
        EXPECT_EQ(part.joints[v][1], 1);
    }
    ASSERT_EQ(m.materials.size(), 1u);
    EXPECT_EQ(m.materials[0].name, "Paint");
    EXPECT_EQ(m.materials[0].baseColor, glm::vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(m.materials[0].metallic, 0.0f);
    EXPECT_EQ(m.materials[0].emissive, glm::vec3(0, 0.5f, 0));

    ASSERT_EQ(m.joints.size(), 2u);
    // Paths join the joint names from the root down with '/', the same form the clip's tracks use
    // below.
    EXPECT_EQ(m.joints[0].path, "Root");
    EXPECT_EQ(m.joints[1].path, "Root/Tip");
    EXPECT_EQ(m.joints[1].parent, 0);
    EXPECT_EQ(m.joints[1].position, glm::vec3(0, 1, 0));
    // At rest every joint's skin matrix is the identity.
    for (const glm::mat4& pose : m.restPose()) EXPECT_EQ(pose, glm::mat4(1.0f));

    const Model::Clip* bend = m.findClip("bend");
    ASSERT_NE(bend, nullptr);
    EXPECT_DOUBLE_EQ(bend->length, 1.0);
    ASSERT_EQ(bend->tracks.size(), 1u);
    EXPECT_EQ(bend->tracks[0].path, "Root/Tip");
    ASSERT_EQ(bend->tracks[0].rotation.size(), 2u);
    // The second and last key: a quarter turn reached over the clip's one second.
    EXPECT_NEAR(glm::angle(bend->tracks[0].rotation[1].value), glm::radians(90.0f), 1e-4f);
    EXPECT_EQ(m.findClip("walk"), nullptr);
}

TEST(Model, LowerDetailsKeepAboutAHalfAndAQuarterOfTheTrianglesOnTheSameVertices) {
    const Model m = read(GltfFixture::ball(24));
    const Model::Part& part = m.parts[0];
    const std::size_t full = part.indices[0].size();
    // Simplifying seldom hits its target exactly, so the bounds are wide: 30 to 60 percent for the
    // middle detail, at most 35 for the lowest.
    EXPECT_LE(part.indices[1].size(), full * 6 / 10);
    EXPECT_GE(part.indices[1].size(), full * 3 / 10);
    EXPECT_LE(part.indices[2].size(), full * 35 / 100);
    EXPECT_GT(part.indices[2].size(), 0u);
    // All details index the one vertex array, so an index past its end in any of them would read
    // outside it.
    for (const auto& detail : part.indices) {
        EXPECT_EQ(detail.size() % 3, 0u);
        for (std::uint16_t i : detail) ASSERT_LT(i, part.positions.size());
    }
    // Unskinned: placed by its node, its bounds about that node.
    EXPECT_EQ(glm::vec3(part.nodeMatrix[3]), glm::vec3(0, 1, 0));
    // The ball's node stands 1 up; measured from the origin instead, the radius would come out as
    // 2.
    EXPECT_NEAR(part.boundsRadius, 1.0f, 1e-4f);
    EXPECT_EQ(part.material, -1);
}

TEST(Model, AMeshOfSeveralMaterialsIsOnePartColouredPerVertex) {
    json doc = GltfFixture::bar();
    // The same bar again as a second primitive, in a second, glowing material.
    doc["materials"].push_back({{"name", "Glow"},
                                {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.0, 0.0, 1.0}}}},
                                {"emissiveFactor", {1.0, 1.0, 0.0}}});
    // A copy of the primitive refers to the same accessors, so the mesh now reads the bar's 12
    // vertices and 48 indices twice, giving 24 and 96.
    json second = doc["meshes"][0]["primitives"][0];
    // The bar comes with one material, so the one just added has index 1.
    second["material"] = 1;
    doc["meshes"][0]["primitives"].push_back(second);
    const Model m = read(doc);

    ASSERT_EQ(m.parts.size(), 1u) << "one draw for the mesh";
    const Model::Part& part = m.parts[0];
    EXPECT_EQ(part.positions.size(), 24u);
    EXPECT_EQ(part.indices[0].size(), 96u);
    ASSERT_TRUE(part.vertexColored());
    // No single material fits the part any more; the colours and the glow have moved into its
    // vertices.
    EXPECT_EQ(part.material, -1);
    int paint = 0, glow = 0;
    for (std::size_t v = 0; v < part.colors.size(); ++v) {
        // Colour and emission are matched as a pair, so a vertex with one material's colour and
        // the other's glow counts for neither and the totals fall short of 12.
        if (part.colors[v] == glm::vec4(0, 0, 1, 1) && part.emission[v] == glm::vec3(0, 0.5f, 0)) ++paint;
        if (part.colors[v] == glm::vec4(1, 0, 0, 1) && part.emission[v] == glm::vec3(1, 1, 0)) ++glow;
    }
    EXPECT_EQ(paint, 12);
    EXPECT_EQ(glow, 12);
    // Every triangle keeps to one material: its corners share a colour.
    for (std::size_t t = 0; t < part.indices[0].size(); t += 3)
        EXPECT_EQ(part.colors[part.indices[0][t]], part.colors[part.indices[0][t + 1]]);
    EXPECT_TRUE(read(GltfFixture::bar()).parts[0].colors.empty()) << "one material stays a material";
}

TEST(Model, AFaultyFileIsAContentErrorNamingTheFileAndTheFault) {
    // One fault: breakIt edits a good bar document, and message is a piece of the error it must
    // cause.
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* message;
    };
    // Each edit should leave just the one fault. Accessor 4 holds the 48 indices, so a count of 49
    // reads one past them. Where the number of joints changes, the inverse bind matrices are
    // removed as well, so that their count cannot be the fault reported.
    const Case cases[] = {
        {"no position", [](json& d) { d["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); },
         "mesh 'Bar' primitive 0 has no POSITION"},
        {"index past the vertices", [](json& d) { d["accessors"][4]["count"] = 49; },
         "mesh 'Bar' primitive 0 indices: reads past the end of its buffer"},
        {"weights on a missing joint", [](json& d) { d["skins"][0]["joints"] = {0}; d["skins"][0].erase("inverseBindMatrices"); },
         "names joint 1 of 1"},
        {"too many joints", [](json& d) {
             for (int i = 0; i < 64; ++i) d["nodes"].push_back({{"name", "J" + std::to_string(i)}});
             // The bar has nodes 0 to 2, so the new ones start at 3.
             for (int i = 0; i < 64; ++i) d["scenes"][0]["nodes"].push_back(3 + i);
             // One fewer than the nodes added: 63 and the bar's own 2 make 65, one over the limit.
             for (int i = 0; i < 63; ++i) d["skins"][0]["joints"].push_back(3 + i);
             d["skins"][0].erase("inverseBindMatrices");
         }, "skin has 65 joints; at most 64"},
        {"a node without a name", [](json& d) { d["nodes"][1].erase("name"); }, "node 1 needs a name without '/'"},
        {"key times that are not numbers", [](json& d) { d["animations"][0]["samplers"][0]["input"] = 7; },
         "animation 'bend' channel 0 input: expected 1 components per element"},
        {"an unknown channel path", [](json& d) { d["animations"][0]["channels"][0]["target"]["path"] = "colour"; },
         "colour"},
        {"lines", [](json& d) { d["meshes"][0]["primitives"][0]["mode"] = 1; }, "only triangles are drawn"},
        {"a second skin", [](json& d) { d["skins"].push_back(d["skins"][0]); }, "has 2 skins"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, so that faults do not add up.
        json doc = GltfFixture::bar();
        c.breakIt(doc);
        try {
            read(doc);
            ADD_FAILURE() << c.what << ": read without an error";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            // rfind with position 0 matches only at the very start, so this checks a prefix.
            EXPECT_EQ(message.rfind("Model: [bar.glb] ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        }
    }
    const std::string garbage = "not a model";
    EXPECT_THROW(Model::fromBytes({reinterpret_cast<const unsigned char*>(garbage.data()), garbage.size()}, "x.glb"),
                 ContentError);
}

TEST(ModelLibrary, ReadsEachNameOnceAndKeepsItsError) {
    const std::filesystem::path dir = test_support::uniqueTempDir("models");
    {
        const auto bytes = GltfFixture::bytes(GltfFixture::bar());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the library reads it.
        std::ofstream(dir / "bar.glb", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               static_cast<std::streamsize>(bytes.size()));
        std::ofstream(dir / "broken.glb") << "{";
    }
    engine::ModelLibrary library(dir);
    const auto bar = library.model("bar");
    // Equal pointers: the second call hands out the same model, not another copy.
    EXPECT_EQ(library.model("bar"), bar);
    EXPECT_EQ(bar->parts.size(), 1u);

    const std::string missing = "Model: [" + (dir / "ghost.glb").string() + "] not found";
    // Asked twice because the second call must fail with the same message as the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            library.model("ghost");
            ADD_FAILURE() << "a missing model loads";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()), missing);
        }
    }
    try {
        library.model("broken");
        ADD_FAILURE() << "a broken model loads";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "broken.glb").string() + "] is not glTF 2.0"), std::string::npos)
            << e.what();
    }
    // A name that climbs out of the library's directory is refused with the same kind of error.
    EXPECT_THROW(library.model("../bar"), ContentError);
    // "bar" has already been read from its file, so this must replace the model the library holds.
    // The ball has no skin, which tells the two apart.
    library.addInline("bar", GltfFixture::bytes(GltfFixture::ball()));
    EXPECT_FALSE(library.model("bar")->parts[0].skinned()) << "inline bytes take the place of the file";
    std::filesystem::remove_all(dir);
}

}  // namespace

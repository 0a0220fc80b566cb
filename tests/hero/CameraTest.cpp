#include <gtest/gtest.h>

#include "HeroFixture.h"
#include "engine/render/RenderTypes.h"
#include "hero/HeroCamera.h"
#include "hero/OccluderFade.h"

using hero_test::HeroScene;
using hero_test::Json;

namespace {

// A giant's capsule with the camera 34 m behind it (it faces +z), a tree
// on the sight line between them and one off to the side.
struct Occluded : HeroScene {
    Occluded()
        : HeroScene(Json::parse(R"({"objects": [
        {"name": "Hero", "components": [{"type": "CapsuleCollider", "radius": 3, "height": 15.6, "center": [0, 7.8, 0]}]},
        {"name": "Tree", "position": [0, 0, -17], "children": [
          {"name": "Crown", "position": [0, 10, 0], "scale": [6, 20, 6], "components": [{"type": "MeshRenderer"}]}]},
        {"name": "Aside", "position": [30, 0, -17], "children": [
          {"name": "Crown", "position": [0, 10, 0], "scale": [6, 20, 6], "components": [{"type": "MeshRenderer"}]}]},
        {"name": "Rig", "components": [
          {"type": "HeroCamera", "transformer": ["Hero"], "distance": 34, "height": 13, "initialPitch": 12},
          {"type": "OccluderFade", "props": ["Tree", "Aside"], "fadedShare": 0.3}]}]})")) {
        engine::registerRenderTypes(tw->types());
        load();
    }
    float shown(const char* prop) { return get<hero::OccluderFade>("Rig").shownShare(at(prop)); }
};

TEST(OccluderFade, APropBetweenTheCameraAndTheHeroFadesAndComesBackOnceOutOfTheWay) {
    Occluded s;
    s.tw.advance(1.0);
    EXPECT_FLOAT_EQ(s.shown("Tree"), 0.3f);
    EXPECT_FLOAT_EQ(s.shown("Aside"), 1.0f) << "off the sight line";
    // The hero walks off sideways; the camera follows and the tree is behind it no more.
    s.at("Hero").transform().setPosition({-40, 0, 0});
    s.tw.advance(2.0);
    EXPECT_FLOAT_EQ(s.shown("Tree"), 1.0f);
    EXPECT_FLOAT_EQ(s.shown("Aside"), 1.0f);
}

}  // namespace

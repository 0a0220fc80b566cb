#include "engine/render/MeshRenderer.h"

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/render/MaterialLibrary.h"

namespace engine {

const std::shared_ptr<Material>& MeshRenderer::resolveMaterial(MaterialLibrary& library) {
    if (codeMaterial_) return codeMaterial_;
    if (material.empty()) return library.defaultLit();
    // Looked up again only when the name changes.
    if (!named_ || namedFrom_ != material) {
        named_ = library.find(material);
        namedFrom_ = material;
    }
    return named_;
}

void MeshRenderer::bind(engine::Binder<MeshRenderer>& binder) {
    binder.field("mesh", &MeshRenderer::mesh)
        .field("model", &MeshRenderer::model)
        .field("material", &MeshRenderer::material)
        .field("color", &MeshRenderer::color)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::bindJoints(const Model& skinned) {
    jointsOf_ = &skinned;
    joints_.clear();
    anchors_.clear();
    for (const Model::Joint& joint : skinned.joints) {
        GameObject* object = gameObject().findChild(joint.path);
        joints_.emplace_back(object);
        // A root joint without an object hangs from the object of its parent node.
        const auto slash = joint.path.rfind('/');
        const bool hangs = !object && joint.parent < 0 && slash != std::string::npos;
        anchors_.emplace_back(hangs ? gameObject().findChild(std::string_view(joint.path).substr(0, slash)) : nullptr);
    }
    boundAt_ = world().hierarchyVersion();
    found_ = 0;
    for (const auto& joint : joints_) found_ += joint ? 1 : 0;
}

void MeshRenderer::appendSkinRows(const Model& skinned, std::vector<glm::vec4>& rows) {
    // Joints are looked up again for another model, when one has gone, or
    // when one was missing and the hierarchy has changed since.
    std::size_t alive = 0;
    for (const auto& joint : joints_) alive += joint ? 1 : 0;
    if (jointsOf_ != &skinned || alive < found_ ||
        (found_ < joints_.size() && boundAt_ != world().hierarchyVersion()))
        bindJoints(skinned);
    const glm::mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
    // A joint without an object keeps its rest place under its parent joint
    // (or the object of its parent node).
    worlds_.resize(joints_.size());
    done_.assign(joints_.size(), false);
    const auto worldOf = [&](auto& self, std::size_t j) -> const glm::mat4& {
        if (done_[j]) return worlds_[j];
        const Model::Joint& joint = skinned.joints[j];
        if (joints_[j]) worlds_[j] = toLocal * joints_[j]->transform().localToWorldMatrix();
        else if (joint.parent >= 0) worlds_[j] = self(self, static_cast<std::size_t>(joint.parent)) * joint.restLocal();
        else if (anchors_[j]) worlds_[j] = toLocal * anchors_[j]->transform().localToWorldMatrix() * joint.restLocal();
        else worlds_[j] = joint.restWorld;
        done_[j] = true;
        return worlds_[j];
    };
    for (std::size_t j = 0; j < joints_.size(); ++j) {
        const glm::mat4 m = worldOf(worldOf, j) * skinned.joints[j].inverseBind;
        for (int row = 0; row < 3; ++row) rows.emplace_back(m[0][row], m[1][row], m[2][row], m[3][row]);
    }
}

}  // namespace engine

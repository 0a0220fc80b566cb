#include "hero/HeroTypes.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/TypeBuilder.h"
#include "hero/CarCamera.h"
#include "hero/FlyingController.h"
#include "hero/FlyingInput.h"
#include "hero/HeroCamera.h"
#include "hero/OccluderFade.h"
#include "hero/PlayAnimation.h"
#include "hero/PowerGainedBanner.h"
#include "hero/Power_Handler.h"
#include "hero/move_ball.h"
#include "hero/move_tornado.h"
#include "hero/player_height.h"
#include "hero/transform_control.h"

namespace hero {

namespace {
template <class T>
engine::TypeBuilder<T> extend(engine::TypeRegistry& types, const char* name, const char* base) {
    auto builder = types.add<T>(name);
    if (const engine::TypeInfo* info = types.find(base)) builder.inherit(*info);
    return builder;
}

void registerPowers(engine::TypeRegistry& types) {
    using P = Power_Handler;
    types.add<P>("Power_Handler")
        .field("player", &P::player)
        .field("transformer", &P::transformer)
        .field("anim", &P::anim)
        .field("particle_Obj_1", &P::particle_Obj_1)
        .field("particle_Obj_2", &P::particle_Obj_2)
        .field("tornadoo_location", &P::tornadoo_location)
        .field("Power_btn_1", &P::Power_btn_1)
        .field("Power_btn_2", &P::Power_btn_2)
        .field("tornado_btn", &P::tornado_btn)
        .field("particle_Template_1", &P::particle_Template_1)
        .field("particle_Template_2", &P::particle_Template_2)
        .field("tornado_templates", &P::tornado_templates)
        .field("tornadoo_template", &P::tornadoo_template)
        .field("sound_power_1", &P::sound_power_1)
        .field("sound_power_2", &P::sound_power_2)
        .field("cracks_collider", &P::cracks_collider)
        .field("Jagah", &P::Jagah)
        .field("Projectile_position", &P::Projectile_position)
        .field("Projectile_Rotation", &P::Projectile_Rotation)
        .method("Power1", &P::Power1)
        .method("Power2", &P::Power2)
        .method("Power3_tornadoo", &P::Power3_tornadoo);
    types.add<move_ball>("move_ball").field("paticle_location", &move_ball::paticle_location);
    types.add<move_tornado>("move_tornado").field("paticle_location", &move_tornado::paticle_location);
}

void registerTransformation(engine::TypeRegistry& types) {
    using T = transform_control;
    types.add<T>("transform_control")
        .field("Hero_List", &T::Hero_List)
        .field("hero", &T::hero)
        .field("hero_camera", &T::hero_camera)
        .field("hero_input", &T::hero_input)
        .field("hero_button", &T::hero_button)
        .field("hero_car_position", &T::hero_car_position)
        .field("car_List", &T::car_List)
        .field("car", &T::car)
        .field("car_camera", &T::car_camera)
        .field("car_input", &T::car_input)
        .field("car_button", &T::car_button)
        .field("anim", &T::anim)
        .field("sound_of_transform", &T::sound_of_transform)
        .method("transfor_car", &T::transfor_car)
        .method("transfor_Hero", &T::transfor_Hero);
}

void registerFlying(engine::TypeRegistry& types) {
    using F = FlyingController;
    extend<F>(types, "FlyingController", "ThirdPersonController")
        .field("flyStaminaIdle", &F::flyStaminaIdle)
        .field("flyStaminaMove", &F::flyStaminaMove)
        .field("flyForward", &F::flyForward)
        .field("flyUpDownForce", &F::flyUpDownForce)
        .field("flyForceLerp", &F::flyForceLerp)
        .field("flyColliderRadius", &F::flyColliderRadius)
        .field("Fly_button", &F::Fly_button)
        .field("Fly_buttons_Up", &F::Fly_buttons_Up)
        .field("Fly_buttons_Down", &F::Fly_buttons_Down)
        .field("mobile_inputs", &F::mobile_inputs)
        .field("power1", &F::power1)
        .field("power2", &F::power2)
        .field("car_button", &F::car_button)
        .method("Fly", &F::Fly)
        .method("ChangeFlyDirection", &F::ChangeFlyDirection);
    extend<FlyingInput>(types, "FlyingInput", "ThirdPersonInput")
        .field("flyInput", &FlyingInput::flyInput)
        .field("flyUpInput", &FlyingInput::flyUpInput)
        .field("flyDownInput", &FlyingInput::flyDownInput);
    extend<HeroCamera>(types, "HeroCamera", "ThirdPersonCamera").field("transformer", &HeroCamera::transformer);
    extend<CarCamera>(types, "CarCamera", "VehicleCamera").field("car_List", &CarCamera::car_List);
    types.add<OccluderFade>("OccluderFade")
        .field("props", &OccluderFade::props)
        .field("fadedShare", &OccluderFade::fadedShare)
        .field("fadeRate", &OccluderFade::fadeRate);
}
}  // namespace

void registerHeroTypes(engine::TypeRegistry& types) {
    registerPowers(types);
    registerTransformation(types);
    registerFlying(types);
    types.add<player_height>("player_height")
        .field("transformer", &player_height::transformer)
        .field("player", &player_height::player);
    types.add<PowerGainedBanner>("PowerGainedBanner");
    types.add<PlayAnimation>("PlayAnimation").field("AnimationName", &PlayAnimation::AnimationName);
}

}  // namespace hero

/*
 * Shows one fixed notice through a method bound by name as "Toast".
 */
#include "fx/ToastExample.h"

#include "engine/core/Binder.h"
#include "sdk/NoticeLayer.h"

namespace fx {

void ToastExample::Toast() { sdk::showNotice(world(), kText, false); }

void ToastExample::bind(engine::Binder<ToastExample>& binder) {
    binder.method("Toast", &ToastExample::Toast);
}

}  // namespace fx

/*
 * Shows the fixed test text as a notice.
 */
#include "fx/ToastExample.h"

#include "sdk/NoticeLayer.h"

namespace fx {

void ToastExample::Toast() { sdk::showNotice(world(), kText, false); }

}  // namespace fx

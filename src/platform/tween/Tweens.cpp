#include "platform/tween/Tweens.h"

namespace engine {

void Tweens::advance(float, float) { (void)scene_; }

} // namespace engine

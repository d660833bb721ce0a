/*
 * Converts points between the main camera's world and the UI camera's by way of the screen: one
 * camera projects, the other unprojects. The drop takes its start point from such a conversion,
 * then leaves the flight to a tween. Both need the camera reference set on creation.
 */
#include "economy/UICameraController.h"

#include "audio/VibratorManager.h"
#include "economy/Bezier.h"
#include "platform/tween/Tweens.h"
#include "pools/LPoolManager.h"

using engine::Vec3;

void UICameraController::onCreate() {
    SingletonManager::onCreate();
    UICamera = object().get<engine::Camera>();
}

Vec3 UICameraController::VizoInUICameraToWorldPointInMainCamera(Vec3 vizoPos) const {
    Vec3 screen = UICamera->worldToScreen(vizoPos);
    return engine::Camera::main(scene())->screenToWorld(Vec3(screen.x, screen.y, 1));
}

Vec3 UICameraController::VizoInUICameraToWorldPointInMainCameraWithOutZ(Vec3 worldPos) const {
    Vec3 screen = engine::Camera::main(scene())->worldToScreen(worldPos);
    return UICamera->screenToWorld(screen);
}

void UICameraController::DropDownFromUI(const std::string& PName, engine::Object& UITransform,
                                        Vec3 target, engine::Vec2 offset, float speed) {
    Vec3 start = VizoInUICameraToWorldPointInMainCameraWithOutZ(UITransform.transform().position());
    engine::Object* dropped = LPoolManager::Release(PName, start);
    // When the pool gives nothing, the drop ends here and no random numbers are drawn.
    if (!dropped) return;
    engine::Random& random = scene().random();
    float rx = random.range(-offset.x, offset.x);
    float rz = random.range(-offset.y, offset.y);
    // The bend point is the midpoint plus the random shift: start x 0, target x 4 and offset x 1
    // put it between 1 and 3. Height gets no shift.
    Vec3 control((target.x + start.x) / 2 + rx, (target.y + start.y) / 2,
                 (target.z + start.z) / 2 + rz);
    std::vector<Vec3> path = Bezier::Bezier2Path(start, control, target);
    // The callback runs after this function has returned, so it tests its reference before use.
    engine::Ref<engine::Object> flying = dropped;
    engine::tweensOf(scene()).path(*dropped, path, speed).onComplete([flying] {
        if (flying) flying->setActive(false);
        VibratorManager::Trigger(0);
    });
}

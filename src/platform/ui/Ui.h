// The UI service: keeps the enabled canvases, lays out their trees each time it is asked
// (screen overlay canvases scale with the screen, rectangles follow their anchors), answers
// which graphic lies under a screen pixel, and flattens everything into the renderer's draw
// list. Drawing itself belongs to the renderer; presses and clicks to the EventSystem.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawList.h"

#include <typeinfo>
#include <vector>

namespace engine {

class Button;
class Canvas;
class Component;
class Graphic;
class Object;
class Scene;
class UiComponent;

struct UiHit {
    Graphic* graphic = nullptr; // the topmost raycast target under the point
    Button* button = nullptr;   // the nearest enabled button at or above that graphic
};

class Ui {
public:
    explicit Ui(Scene& scene) : scene_(scene) {}
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // Canvases add themselves while enabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    // Places every UI object for the current screen and rebuilds the list of what is shown.
    void layout();
    // The topmost raycast target of the overlay canvases under a screen pixel (origin bottom
    // left), as of the last layout. Inactive objects and disabled graphics are never hit.
    UiHit hitTest(Vec2 screenPixel) const;
    // Lays out, then fills `out` (cleared first) in drawing order.
    void buildDrawList(UiDrawList& out);

private:
    struct Node {
        Graphic* graphic;
        Button* button; // nearest enabled button at or above
        UiRect local;   // canvas units, own space
        Mat4 model;     // own space to screen pixels (overlay) or world units
        float alpha;
        bool overlay;
        bool disabledLook;
        Vec4 tint;
    };
    struct Walk {
        Button* button;
        float alpha;
        bool overlay;
    };
    UiComponent* asUi(Component& component);
    void sortCanvases();
    void visit(const Object& object, const UiFrame& parentFrame, Walk walk, bool canvasRoot);
    void addNode(Graphic& graphic, const UiRect& local, const Walk& walk);
    void applyDisabledLooks();
    static bool contains(const Node& node, Vec2 screenPixel);
    static UiDrawItem drawItem(const Node& node);

    Scene& scene_;
    std::vector<Ref<Canvas>> canvases_; // enabled ones, in the order they came
    std::vector<Canvas*> drawOrder_;    // root canvases of this layout
    std::vector<Node> nodes_;
    std::vector<Button*> disabledButtons_;
    // Component classes seen, and whether each is a UI one: a pointer compare per component
    // instead of a dynamic cast (which compares type names) on every layout.
    std::vector<std::pair<const std::type_info*, bool>> uiTypes_;
};

} // namespace engine

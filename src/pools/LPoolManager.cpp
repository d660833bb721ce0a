/*
 * Builds the class-wide map of pools when a manager is created and hands out copies from it by
 * template name. Creation empties the map, then files each pool under its name and gives it a
 * container object under the manager or a canvas. The static Release overloads share one lookup
 * and leave choosing and placing the copy to the pool, so callers need no manager instance, only
 * that one was created before.
 */
#include "pools/LPoolManager.h"

#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

#include <fmt/core.h>

namespace {

engine::Object* firstCanvas(engine::Scene& scene, engine::CanvasMode mode) {
    engine::Object* found = nullptr;
    scene.visitAll(false, [&](engine::Object& o) {
        const auto* canvas = o.get<engine::Canvas>();
        if (canvas && canvas->mode == mode) found = &o;
        return !found;
    });
    return found;
}

} // namespace

void LPoolManager::onCreate() {
    // The map is static and may still hold an earlier manager's pools, whose names would make
    // emplace refuse the new ones.
    dic.clear();
    Initialize(pools);
}

void LPoolManager::Initialize(std::vector<std::shared_ptr<Pool>>& toBuild) {
    engine::Object* worldCanvas = firstCanvas(scene(), engine::CanvasMode::WorldSpace);
    engine::Object* screenCanvas = firstCanvas(scene(), engine::CanvasMode::ScreenOverlay);
    for (const auto& pool : toBuild) {
        const std::string& name = pool->getTemplate().name;
        // emplace keeps an existing entry, so the first pool of a name wins and a later one gets
        // no container.
        if (!dic.emplace(name, pool).second) {
            engine::Log::error(fmt::format("LPoolManager: second pool {} ignored", name));
            continue;
        }
        engine::Object* parent = &object();
        if (pool->poolType == PoolType::UI) parent = worldCanvas;
        if (pool->poolType != PoolType::Obj && pool->poolType != PoolType::UI)
            parent = screenCanvas;
        // Only a canvas lookup can leave this null; the pool is then still built, under the
        // manager's own object.
        if (!parent) {
            engine::Log::error(fmt::format("LPoolManager: no canvas for pool {}", name));
            parent = &object();
        }
        pool->Initialize(scene().create("Pool" + name, parent));
    }
}

Pool* LPoolManager::find(const std::string& key) {
    auto it = dic.find(key);
    if (it == dic.end()) {
        engine::Log::error(fmt::format("LPoolManager: no pool {}", key));
        return nullptr;
    }
    // The keys outlive the scene that held the pools until the next manager replaces them.
    if (!it->second->parent) {
        engine::Log::error(fmt::format("LPoolManager: pool {} went with its scene", key));
        return nullptr;
    }
    return it->second.get();
}

engine::Object* LPoolManager::Release(const std::string& key) {
    Pool* pool = find(key);
    return pool ? &pool->PreparedObject() : nullptr;
}

engine::Object* LPoolManager::Release(const std::string& key, engine::Vec3 position) {
    Pool* pool = find(key);
    return pool ? &pool->PreparedObject(position) : nullptr;
}

engine::Object* LPoolManager::Release(const std::string& key, engine::Vec3 position,
                                      engine::Quat rotation) {
    Pool* pool = find(key);
    return pool ? &pool->PreparedObject(position, rotation) : nullptr;
}

engine::Object* LPoolManager::Release(const std::string& key, engine::Vec3 position,
                                      engine::Quat rotation, engine::Vec3 localScale) {
    Pool* pool = find(key);
    return pool ? &pool->PreparedObject(position, rotation, localScale) : nullptr;
}

// The entries stay in the map; only their DesAll runs.
void LPoolManager::DestroyAll() {
    for (auto& [key, pool] : dic)
        pool->DesAll();
}

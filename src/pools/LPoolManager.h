// Object pools: named stocks of ready copies of a template, handed out by key. A user is done
// with an object by deactivating it; a pool never destroys a copy. Only the front of a pool's
// queue is looked at, so a hand-out is one queue move and one activation.
#pragma once

#include "core/BaseFuncManager.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Where a pool's container goes.
enum class PoolType : int32_t {
    Obj = 0,      // under the pool manager's own object
    UI = 1,       // under the first world-space canvas
    ScreenUI = 2, // under the first screen-overlay canvas
};

class Pool {
public:
    explicit Pool(engine::Template tmpl, int size = 1, PoolType poolType = PoolType::Obj,
                  bool repeat = false)
        : size(size), poolType(poolType), repeat(repeat), template_(std::move(tmpl)) {}

    int size = 1;
    PoolType poolType = PoolType::Obj;
    // Every copy made, free or in use, in hand-out order.
    std::deque<engine::Ref<engine::Object>> queue;
    engine::Ref<engine::Object> parent;
    // true: hand out free (inactive) copies again; false: see AvailableObject.
    bool repeat = false;

    const engine::Template& getTemplate() const { return template_; }

    void Initialize(engine::Object& container);
    engine::Object& Copy();
    // repeat true: a free front copy is taken, a busy one means a new copy. repeat false: a
    // busy front copy is taken (still active), a free one means a new copy. Empty: a new copy.
    engine::Object& AvailableObject();
    engine::Object& PreparedObject();
    engine::Object& PreparedObject(engine::Vec3 position);
    engine::Object& PreparedObject(engine::Vec3 position, engine::Quat rotation);
    engine::Object& PreparedObject(engine::Vec3 position, engine::Quat rotation,
                                   engine::Vec3 localScale);
    void DesAll();
    int runTimeSize() const { return static_cast<int>(queue.size()); }

private:
    engine::Object& takeFront();
    engine::Object& newCopy();

    engine::Template template_;
};

class LPoolManager : public BaseFuncManager {
public:
    // The pool list, in build order (scene data).
    explicit LPoolManager(std::vector<Pool> list = {}) {
        for (Pool& pool : list)
            pools.push_back(std::make_shared<Pool>(std::move(pool)));
    }

    // Key (template name) to pool, class-wide; rebuilt by each manager's creation.
    static inline std::map<std::string, std::shared_ptr<Pool>> dic;

    void Initialize(std::vector<std::shared_ptr<Pool>>& toBuild);

    // An active copy from the pool under `key`; null (and an error logged) for an unknown key.
    static engine::Object* Release(const std::string& key);
    static engine::Object* Release(const std::string& key, engine::Vec3 position);
    static engine::Object* Release(const std::string& key, engine::Vec3 position,
                                   engine::Quat rotation);
    static engine::Object* Release(const std::string& key, engine::Vec3 position,
                                   engine::Quat rotation, engine::Vec3 localScale);
    static void DestroyAll();

protected:
    void onCreate() override;

private:
    static Pool* find(const std::string& key);

    std::vector<std::shared_ptr<Pool>> pools;
};

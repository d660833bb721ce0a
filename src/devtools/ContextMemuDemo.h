// The sample authoring command: `scooptoss author test` runs Test().
#pragma once

#include "core/BaseBehaviour.h"
#include "platform/core/Log.h"

class ContextMemuDemo : public BaseBehaviour {
public:
    void Test() { engine::Log::info("Test"); }
};

#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

// A typical per-frame behaviour: a little arithmetic in update and lateUpdate.
class Spinner : public engine::Component {
public:
    float angle = 0.0f;
    float smoothed = 0.0f;

protected:
    void update() override { angle += 90.0f * static_cast<float>(world().time().deltaTime); }
    void lateUpdate() override { smoothed += (angle - smoothed) * 0.1f; }
};

class Blinker : public engine::Component {
public:
    int blinks = 0;

protected:
    void start() override { startRoutine(blink()); }
    engine::Routine blink() {
        for (;;) {
            co_await engine::WaitSeconds{0.5 + 0.001 * (gameObject().instanceId() % 100)};
            ++blinks;
        }
    }
};

// One frame of 10,000 active components (update and lateUpdate) and 1,000
// routines waiting on timers.
void BM_Frame(benchmark::State& state) {
    engine::World world{engine::WorldSetup{}};
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject& o = world.createObject("Object");
        for (int c = 0; c < 10; ++c) o.addComponent<Spinner>();
        o.addComponent<Blinker>();
    }
    world.frame(1.0 / 60.0);  // starts everything
    for (auto _ : state) world.frame(1.0 / 60.0);
    state.counters["components"] = 10000;
    state.counters["routines"] = static_cast<double>(world.scheduler().activeCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

}  // namespace

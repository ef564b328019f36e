/*
 * Logs clock readings in one slot row shared by all names, without checking that starts and stops
 * pair up. Nothing is summed while recording; get replays the row as nested brackets. A stop
 * carries no name and closes the latest open start.
 */
#include "base/Counter.h"

#include <chrono>

namespace ASystem {

Counter* Counter::s_pInstance = nullptr;

namespace {
double wallClock() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count() / 1e6;
}
Counter::Clock s_clock = wallClock;
}  // namespace

void Counter::setClock(Clock clock) { s_clock = clock ? clock : wallClock; }

Counter* Counter::getInstance() {
    if (s_pInstance == nullptr) s_pInstance = new Counter;
    return s_pInstance;
}

Counter::~Counter() {
    // Destroying a separately built Counter must leave the shared one reachable.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void Counter::clear() {
    for (Slot& slot : m_slots) slot = Slot{};
    m_nCount = 0;
}

void Counter::start(const char* name) {
    if (m_nCount >= SLOT_COUNT) return;
    Slot& slot = m_slots[m_nCount++];
    slot.kind = START;
    slot.time = s_clock();
    slot.name = name ? name : "";
}

void Counter::stop() {
    if (m_nCount >= SLOT_COUNT) return;
    Slot& slot = m_slots[m_nCount++];
    slot.kind = STOP;
    slot.time = s_clock();
    slot.name.clear();
}

void Counter::get(const char* name, double& total, int& count) const {
    total = 0.0;
    count = 0;
    if (name == nullptr) name = "";
    for (int i = 0; i < m_nCount; ++i) {
        // Only a start opens an interval; stops and empty slots carry no name of their own.
        if (m_slots[i].kind != START || m_slots[i].name != name) continue;
        // Start A at 0, start B at 1, stop at 3, stop at 6: from A the depth runs 1, 2, 1, 0,
        // giving A 6 seconds and B 2. A start that never returns to depth 0 adds nothing.
        int depth = 1;
        for (int j = i + 1; j < m_nCount; ++j) {
            if (m_slots[j].kind == START) ++depth;
            if (m_slots[j].kind == STOP) --depth;
            if (depth == 0) {
                ++count;
                total += m_slots[j].time - m_slots[i].time;
                break;
            }
        }
    }
}

}  // namespace ASystem

#pragma once
// Named stopwatch slots for rough timing. Each start and stop takes the next of a fixed row of
// slots; the intervals of a name are found afterwards by matching every start of that name
// with its stop, counting the starts and stops nested between them.

#include <string>

namespace ASystem {

class Counter {
public:
    static constexpr int SLOT_COUNT = 1024;
    enum Kind { START = 0, STOP = 1, EMPTY = 2 };

    struct Slot {
        int kind = EMPTY;
        double time = 0.0;  // wall-clock seconds, to the microsecond
        std::string name;
    };

    static Counter* s_pInstance;
    static Counter* getInstance();

    Slot m_slots[SLOT_COUNT];
    int m_nCount = 0;

    Counter() = default;
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;
    ~Counter();

    void clear();
    // Both are ignored once every slot is used.
    void start(const char* name);
    void stop();
    // Sum and number of the completed intervals started under `name`.
    void get(const char* name, double& total, int& count) const;

    // The clock read by start and stop; tests give a scripted one. Null restores the wall clock.
    using Clock = double (*)();
    static void setClock(Clock clock);
};

}  // namespace ASystem

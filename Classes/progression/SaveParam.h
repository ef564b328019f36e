#pragma once
// SaveParam: the one place where the game keeps what must survive a restart (stage progress,
// stamina, sound switches, game mode, ranking name, one-shot flags). A process-wide cache over
// the runtime's user defaults, filled key by key and written whole by save().
//
// A key that is not cached yet is read from the store on its first get/getString/add, so a
// stored value is never replaced by a 0 merely because this run had not loaded it. A key that
// was never written reads as 0 or empty and is then written back with that value by save().

#include <cstdint>
#include <map>
#include <string>

class SaveParam {
public:
    static SaveParam* getInstance();
    ~SaveParam();

    bool onInit();

    void load(std::string key);
    void loadString(std::string key);

    int get(std::string key);
    std::string getString(std::string key);
    void add(std::string key, int delta);
    void set(std::string key, int value);
    void set(std::string key, std::string value);

    // Integers that outgrow 32 bits (seconds since 1970 pass 2^31 in January 2038). Kept
    // apart from the int keys; a value stored by the 32-bit form reads the same here.
    void load64(std::string key);
    int64_t get64(std::string key);
    void set64(std::string key, int64_t value);

    // Integers in key order, then 64-bit integers, then texts, then one flush of the store.
    void save();
    // Every cached key to 0 or empty, then save(). Keys not cached are left as stored.
    void allClear();

    std::map<std::string, int> m_mapInt;
    std::map<std::string, int64_t> m_mapInt64;
    std::map<std::string, std::string> m_mapString;

    static SaveParam* s_pInstance;

private:
    SaveParam() = default;
    SaveParam(const SaveParam&) = delete;
    SaveParam& operator=(const SaveParam&) = delete;
};

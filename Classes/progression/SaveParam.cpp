#include "progression/SaveParam.h"

#include <climits>

#include "runtime/store/UserDefaults.h"

SaveParam* SaveParam::s_pInstance = nullptr;

namespace {
// Asked for at each use rather than kept: the store may be reopened (a test's restart) while
// the cache lives on.
rt::UserDefaults& store() { return *rt::UserDefaults::getInstance(); }
}  // namespace

SaveParam* SaveParam::getInstance() {
    if (s_pInstance == nullptr) {
        s_pInstance = new SaveParam();
        s_pInstance->onInit();
    }
    return s_pInstance;
}

SaveParam::~SaveParam() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool SaveParam::onInit() { return true; }

void SaveParam::load(std::string key) {
    int value = store().getInteger(key, 0);
    m_mapInt64.erase(key);
    m_mapInt[std::move(key)] = value;
}

void SaveParam::loadString(std::string key) {
    std::string value = store().getString(key);
    m_mapString[std::move(key)] = std::move(value);
}

int SaveParam::get(std::string key) {
    auto cached = m_mapInt.find(key);
    if (cached != m_mapInt.end()) return cached->second;
    auto wide = m_mapInt64.find(key);
    if (wide != m_mapInt64.end()) {
        if (wide->second > INT_MAX) return INT_MAX;
        if (wide->second < INT_MIN) return INT_MIN;
        return static_cast<int>(wide->second);
    }
    int value = store().getInteger(key, 0);
    m_mapInt.emplace(std::move(key), value);
    return value;
}

std::string SaveParam::getString(std::string key) {
    auto cached = m_mapString.find(key);
    if (cached != m_mapString.end()) return cached->second;
    std::string value = store().getString(key);
    m_mapString.emplace(std::move(key), value);
    return value;
}

void SaveParam::add(std::string key, int delta) {
    auto wide = m_mapInt64.find(key);
    if (wide != m_mapInt64.end()) {
        wide->second += delta;
        return;
    }
    // Through get(), so that a count kept from earlier runs grows instead of restarting at 0.
    long long sum = static_cast<long long>(get(key)) + delta;
    if (sum > INT_MAX) sum = INT_MAX;
    if (sum < INT_MIN) sum = INT_MIN;
    m_mapInt[std::move(key)] = static_cast<int>(sum);
}

void SaveParam::set(std::string key, int value) {
    m_mapInt64.erase(key);
    m_mapInt[std::move(key)] = value;
}

void SaveParam::set(std::string key, std::string value) { m_mapString[std::move(key)] = std::move(value); }

void SaveParam::load64(std::string key) {
    int64_t value = store().getInteger64(key, 0);
    m_mapInt.erase(key);
    m_mapInt64[std::move(key)] = value;
}

int64_t SaveParam::get64(std::string key) {
    auto cached = m_mapInt64.find(key);
    if (cached != m_mapInt64.end()) return cached->second;
    // A key this run set through the int form is the newest value.
    auto narrow = m_mapInt.find(key);
    if (narrow != m_mapInt.end()) return narrow->second;
    int64_t value = store().getInteger64(key, 0);
    m_mapInt64.emplace(std::move(key), value);
    return value;
}

void SaveParam::set64(std::string key, int64_t value) {
    // One key, one cache: a stale int copy would be written after this one and win.
    m_mapInt.erase(key);
    m_mapInt64[std::move(key)] = value;
}

void SaveParam::save() {
    rt::UserDefaults& defaults = store();
    for (const auto& [key, value] : m_mapInt) defaults.setInteger(key, value);
    for (const auto& [key, value] : m_mapInt64) defaults.setInteger64(key, value);
    for (const auto& [key, value] : m_mapString) defaults.setString(key, value);
    defaults.flush();
}

void SaveParam::allClear() {
    for (auto& entry : m_mapInt) entry.second = 0;
    for (auto& entry : m_mapInt64) entry.second = 0;
    for (auto& entry : m_mapString) entry.second.clear();
    save();
}

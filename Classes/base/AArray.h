#pragma once
// The growable array behind every list of UI objects and records. Its one unusual rule: a
// buffer replaced by a growth step is not freed at once but kept as the retired buffer until
// the next reallocation, so a reference taken before one growth stays readable until the next.
// Elements are copied by value (pointers and small records). Indexing past the end extends the
// array; negative indices and sizes are refused with a log line.

#include <new>

#include "base/Log.h"

template <typename T>
class AArray {
public:
    T* m_pBuf = nullptr;  // live elements, null when empty
    T* m_pOld = nullptr;  // retired buffer awaiting release, or null
    int m_nMax = 0;       // capacity of m_pBuf
    int m_nNum = 0;       // elements in use

    AArray() = default;
    // A copy would free the same buffers twice.
    AArray(const AArray&) = delete;
    AArray& operator=(const AArray&) = delete;
    ~AArray() {
        DeleteBuf();
        delete[] m_pOld;
    }

    // Frees the retired buffer and retires the live one; the array is then empty.
    void DeleteBuf() {
        delete[] m_pOld;
        m_pOld = m_pBuf;
        m_pBuf = nullptr;
        m_nMax = 0;
        m_nNum = 0;
    }

    // Makes room for n elements and keeps at most n of them. The buffer is reallocated when it
    // is too small, or when n falls below a quarter of it; the new capacity is n + n/2 + 4.
    // Returns 0 when n is refused (negative, too large, or out of memory).
    int Resize(int n) {
        if (n < 0) {
            LogLine("AArray: refused a negative size %d", n);
            return 0;
        }
        if (n <= m_nMax && n >= (m_nMax >> 2)) {
            // Slots given up here read as fresh ones if the array grows over them again.
            for (int i = n; i < m_nNum; ++i) m_pBuf[i] = T();
            if (n < m_nNum) m_nNum = n;
            return 1;
        }
        long long capacity = static_cast<long long>(n) + n / 2 + 4;
        if (capacity > kMaxCapacity) {
            LogLine("AArray: refused a size of %d elements", n);
            return 0;
        }
        T* buffer = new (std::nothrow) T[capacity]();
        if (buffer == nullptr) {
            LogLine("AArray: out of memory for %lld elements", capacity);
            return 0;
        }
        int kept = m_nNum < n ? m_nNum : n;
        for (int i = 0; i < kept; ++i) buffer[i] = m_pBuf[i];
        DeleteBuf();
        m_pBuf = buffer;
        m_nMax = static_cast<int>(capacity);
        m_nNum = kept;
        return 1;
    }

    // Element i, extending the array to i + 1 elements when it is shorter. A refused index
    // (negative or beyond any possible size) yields a scratch element outside the array.
    T& operator[](int i) {
        if (i < 0) {
            LogLine("AArray: refused a negative index %d", i);
            return scratch();
        }
        if (i >= m_nMax) {
            if (i == kMaxIndex) {
                LogLine("AArray: refused the index %d", i);
                return scratch();
            }
            if (!Resize(i + 1)) return scratch();
        }
        if (m_nNum < i + 1) m_nNum = i + 1;
        return m_pBuf[i];
    }

    void push(const T& value) { (*this)[m_nNum] = value; }

private:
    static constexpr long long kMaxCapacity = 0x7FFFFFFF;
    static constexpr int kMaxIndex = 0x7FFFFFFF;

    static T& scratch() {
        static T s_refused;
        s_refused = T();
        return s_refused;
    }
};

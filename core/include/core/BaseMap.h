#pragma once
// The hash map of the object core: 17 buckets, the bucket of a key being
// (key >> 4) mod 17, with a fixed iteration order because the loader's passes
// make that order observable: buckets in ascending order, and inside a bucket
// the most recently added key first (replacing the value of a key keeps its
// place). The bucket table exists only while the map holds entries.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

template <class K, class V>
class CBaseMap {
public:
    static constexpr unsigned kBuckets = 17;

    constexpr CBaseMap() = default;

    static unsigned BucketOf(K key)
    {
        uint64_t bits;
        if constexpr (std::is_pointer_v<K>) {
            bits = reinterpret_cast<uintptr_t>(key);
        } else {
            bits = static_cast<uint64_t>(key);
        }
        return static_cast<unsigned>((bits >> 4) % kBuckets);
    }

    size_t GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    // Pointer to the value filed under key, null when absent. Valid until the
    // map is next changed.
    V* Lookup(K key)
    {
        if (m_Buckets.empty()) {
            return nullptr;
        }
        for (auto& entry : m_Buckets[BucketOf(key)]) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }
    const V* Lookup(K key) const { return const_cast<CBaseMap*>(this)->Lookup(key); }

    // Files value under key, replacing the value of an existing key.
    void SetAt(K key, V value)
    {
        if (V* existing = Lookup(key)) {
            *existing = std::move(value);
            return;
        }
        if (m_Buckets.empty()) {
            m_Buckets.resize(kBuckets);
        }
        // Kept in insertion order; iteration walks a bucket backwards.
        m_Buckets[BucketOf(key)].emplace_back(key, std::move(value));
        ++m_nCount;
    }

    // Removes the key; returns whether it was present.
    bool RemoveKey(K key)
    {
        if (m_Buckets.empty()) {
            return false;
        }
        auto& bucket = m_Buckets[BucketOf(key)];
        for (auto it = bucket.begin(); it != bucket.end(); ++it) {
            if (it->first == key) {
                bucket.erase(it);
                if (--m_nCount == 0) {
                    RemoveAll();
                }
                return true;
            }
        }
        return false;
    }

    void RemoveAll()
    {
        m_Buckets.clear();
        m_Buckets.shrink_to_fit();
        m_nCount = 0;
    }

    // The entries in iteration order, copied so that the caller may change
    // the map while walking them.
    std::vector<std::pair<K, V>> Entries() const
    {
        std::vector<std::pair<K, V>> out;
        out.reserve(m_nCount);
        for (const auto& bucket : m_Buckets) {
            for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
                out.push_back(*it);
            }
        }
        return out;
    }

    // First key whose value equals value, in iteration order.
    bool FindValue(const V& value, K& keyOut) const
    {
        for (const auto& bucket : m_Buckets) {
            for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
                if (it->second == value) {
                    keyOut = it->first;
                    return true;
                }
            }
        }
        return false;
    }

    // Calls fn(key, value) for every entry in iteration order; fn must not
    // change the map.
    template <class F>
    void ForEachEntry(F&& fn) const
    {
        for (const auto& bucket : m_Buckets) {
            for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
                fn(it->first, it->second);
            }
        }
    }

    bool HasTable() const { return !m_Buckets.empty(); }

private:
    std::vector<std::vector<std::pair<K, V>>> m_Buckets;
    size_t m_nCount = 0;
};

// Storage for a global that is initialised before any code runs and never
// destroyed, so that objects destroyed at program exit, in whatever order, can
// still use it.
template <class T>
union CBaseImmortal {
    constexpr CBaseImmortal() : value() {}
    ~CBaseImmortal() {}
    T value;
};

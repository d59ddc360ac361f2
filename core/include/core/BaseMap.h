#pragma once
// The hash map of the object core: 17 buckets, the bucket of a key being
// (key >> 4) mod 17, with a fixed iteration order because the loader's passes
// make that order observable: buckets in ascending order, and inside a bucket
// the most recently added key first (replacing the value of a key keeps its
// place). The bucket table exists only while the map holds entries. Look-ups,
// insertions and removals take constant time whatever the number of entries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V>
class CBaseMap {
public:
    static constexpr unsigned kBuckets = 17;

    constexpr CBaseMap() = default;
    CBaseMap(const CBaseMap&) = delete;
    CBaseMap& operator=(const CBaseMap&) = delete;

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

    size_t GetCount() const { return m_pTable ? m_pTable->index.size() : 0; }
    bool IsEmpty() const { return GetCount() == 0; }
    bool HasTable() const { return m_pTable != nullptr; }

    // Pointer to the value filed under key, null when absent. Valid until the
    // key is removed.
    V* Lookup(K key)
    {
        if (!m_pTable) {
            return nullptr;
        }
        auto it = m_pTable->index.find(key);
        return it == m_pTable->index.end() ? nullptr : &it->second->value;
    }
    const V* Lookup(K key) const { return const_cast<CBaseMap*>(this)->Lookup(key); }

    // Files value under key, replacing the value of an existing key.
    void SetAt(K key, V value)
    {
        if (V* existing = Lookup(key)) {
            *existing = std::move(value);
            return;
        }
        if (!m_pTable) {
            m_pTable = std::make_unique<Table>();
        }
        auto& bucket = m_pTable->buckets[BucketOf(key)];
        bucket.push_front(Entry{key, std::move(value), ++m_pTable->nSeq});
        m_pTable->index.emplace(key, bucket.begin());
    }

    // Removes the key; returns whether it was present.
    bool RemoveKey(K key)
    {
        if (!m_pTable) {
            return false;
        }
        auto it = m_pTable->index.find(key);
        if (it == m_pTable->index.end()) {
            return false;
        }
        m_pTable->buckets[BucketOf(key)].erase(it->second);
        m_pTable->index.erase(it);
        if (m_pTable->index.empty()) {
            RemoveAll();
        }
        return true;
    }

    void RemoveAll() { m_pTable.reset(); }

    // The entries in iteration order, copied so that the caller may change
    // the map while walking them.
    std::vector<std::pair<K, V>> Entries() const
    {
        std::vector<std::pair<K, V>> out;
        out.reserve(GetCount());
        ForEachEntry([&](const K& key, const V& value) { out.emplace_back(key, value); });
        return out;
    }

    // Calls fn(key, value) for every entry in iteration order; fn must not
    // change the map.
    template <class F>
    void ForEachEntry(F&& fn) const
    {
        if (!m_pTable) {
            return;
        }
        for (const auto& bucket : m_pTable->buckets) {
            for (const Entry& entry : bucket) {
                fn(entry.key, entry.value);
            }
        }
    }

    // First key whose value equals value, in iteration order.
    bool FindValue(const V& value, K& keyOut) const
    {
        bool found = false;
        ForEachEntry([&](const K& key, const V& v) {
            if (!found && v == value) {
                keyOut = key;
                found = true;
            }
        });
        return found;
    }

    // Whether key a comes before key b in iteration order (both present).
    bool ComesBefore(K a, K b) const
    {
        const unsigned ba = BucketOf(a);
        const unsigned bb = BucketOf(b);
        if (ba != bb) {
            return ba < bb;
        }
        return SeqOf(a) > SeqOf(b); // newest first
    }

private:
    struct Entry {
        K key;
        V value;
        uint64_t nSeq;
    };
    struct Table {
        std::array<std::list<Entry>, kBuckets> buckets;
        std::unordered_map<K, typename std::list<Entry>::iterator> index;
        uint64_t nSeq = 0;
    };

    uint64_t SeqOf(K key) const
    {
        if (!m_pTable) {
            return 0;
        }
        auto it = m_pTable->index.find(key);
        return it == m_pTable->index.end() ? 0 : it->second->nSeq;
    }

    std::unique_ptr<Table> m_pTable;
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

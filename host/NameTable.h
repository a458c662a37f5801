#pragma once
// Names with a value text each, in the order added, found through an open hash: the host's named lists keep the
// key index of an import, a hundred thousand rows, so every text lives in one buffer and the hash holds indexes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class TNameTable {
public:
    // Appends the entry and answers its index; a name already present keeps answering its first entry in Find.
    int32_t Add(std::string_view name, std::string_view value = {});
    // The first entry of the name (compared exactly), -1 when there is none.
    int32_t Find(std::string_view name) const;
    int32_t Count() const { return static_cast<int32_t>(FEntries.size()); }
    // The index must be in range.
    std::string_view Name(int32_t index) const;
    std::string_view Value(int32_t index) const;
    void Clear();

private:
    struct TEntry {
        uint64_t Offset; // of the name in FChars; the value follows it
        uint32_t NameLength;
        uint32_t ValueLength;
    };
    // The slot that holds the name's first entry, or the empty slot where it would go.
    size_t SlotOf(std::string_view name, size_t hash) const;
    void Grow();

    std::string FChars;
    std::vector<TEntry> FEntries;
    std::vector<uint32_t> FSlots; // entry index + 1, 0 for an empty slot; a power of two long, at most half full
    size_t FUsedSlots = 0;
};

} // namespace host

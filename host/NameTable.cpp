#include "host/NameTable.h"

#include <functional>

namespace host {

namespace {

size_t HashOf(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

} // namespace

std::string_view TNameTable::Name(int32_t index) const {
    const TEntry& e = FEntries[static_cast<size_t>(index)];
    return std::string_view(FChars).substr(e.Offset, e.NameLength);
}

std::string_view TNameTable::Value(int32_t index) const {
    const TEntry& e = FEntries[static_cast<size_t>(index)];
    return std::string_view(FChars).substr(e.Offset + e.NameLength, e.ValueLength);
}

size_t TNameTable::SlotOf(std::string_view name, size_t hash) const {
    const size_t mask = FSlots.size() - 1;
    size_t slot = hash & mask;
    while (FSlots[slot] != 0 && Name(static_cast<int32_t>(FSlots[slot] - 1)) != name)
        slot = (slot + 1) & mask;
    return slot;
}

int32_t TNameTable::Find(std::string_view name) const {
    if (FSlots.empty())
        return -1;
    return static_cast<int32_t>(FSlots[SlotOf(name, HashOf(name))]) - 1;
}

void TNameTable::Grow() {
    std::vector<uint32_t> old(FSlots.empty() ? 16 : FSlots.size() * 2, 0);
    old.swap(FSlots);
    const size_t mask = FSlots.size() - 1;
    for (uint32_t entry : old) {
        if (entry == 0)
            continue;
        // The names in the table differ from each other: the first free slot is the place.
        size_t slot = HashOf(Name(static_cast<int32_t>(entry - 1))) & mask;
        while (FSlots[slot] != 0)
            slot = (slot + 1) & mask;
        FSlots[slot] = entry;
    }
}

int32_t TNameTable::Add(std::string_view name, std::string_view value) {
    if ((FUsedSlots + 1) * 2 > FSlots.size())
        Grow();
    const auto index = static_cast<int32_t>(FEntries.size());
    FEntries.push_back({FChars.size(), static_cast<uint32_t>(name.size()), static_cast<uint32_t>(value.size())});
    FChars.append(name).append(value);
    const std::string_view stored = Name(index); // name may have pointed into the buffer before it grew
    const size_t slot = SlotOf(stored, HashOf(stored));
    if (FSlots[slot] == 0) {
        FSlots[slot] = static_cast<uint32_t>(index) + 1;
        ++FUsedSlots;
    }
    return index;
}

void TNameTable::Clear() {
    FChars.clear();
    FEntries.clear();
    FSlots.clear();
    FUsedSlots = 0;
}

} // namespace host

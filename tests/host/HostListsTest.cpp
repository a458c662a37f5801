#include "host/ListService.h"

#include <gtest/gtest.h>

namespace {

using rtl::IPtr;

TEST(HostLists, StringListPutsInPlaceAndChecksIndexes) {
    IPtr<host::IStringList> list;
    rtl::MakeIntf<host::TListService>()->NewStringList(list);
    list->Add("a.xls");
    list->Add("b.xls");
    list->Put(0, list->Get(1));
    EXPECT_EQ(list->Get(0), "b.xls");
    EXPECT_EQ(list->Count(), 2);
    EXPECT_THROW(list->Get(2), rtl::EListError);
    EXPECT_THROW(list->Put(-1, "x"), rtl::EListError);
    list->Delete(0);
    EXPECT_EQ(list->Get(0), "b.xls");
}

TEST(HostLists, NamedStringListKeepsOrderAndFindsTheFirstOfAName) {
    IPtr<host::INamedStringList> list;
    rtl::MakeIntf<host::TListService>()->NewNamedStringList(389, list);
    list->Add("k2", "5");
    list->Add("k1", "7");
    list->Add("k2", "9");
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->IndexOfName("k2"), 0);
    EXPECT_EQ(list->IndexOfName("K2"), -1);
    EXPECT_EQ(list->IndexOfName("k3"), -1);
    EXPECT_EQ(list->Names(1), "k1");
    EXPECT_EQ(list->Values(2), "9");
    EXPECT_THROW(list->Values(3), rtl::EListError);
    list->Clear();
    EXPECT_EQ(list->IndexOfName("k1"), -1);
}

// Enough names for the hash to grow many times; names that differ in one character, the empty name, and a
// prefix of another name are told apart.
TEST(HostLists, NamedStringListFindsEveryNameOfALargeList) {
    IPtr<host::INamedStringList> list;
    rtl::MakeIntf<host::TListService>()->NewNamedStringList(389, list);
    for (int round = 0; round < 2; ++round) {
        constexpr int n = 20000;
        for (int i = 0; i < n; ++i)
            list->Add("11010119900101" + std::to_string(1000 + i), std::to_string(i));
        list->Add("", "empty");
        list->Add("110101199001011", "prefix");
        list->Add("110101199001011000", "again");
        ASSERT_EQ(list->Count(), n + 3);
        for (int i = 0; i < n; i += 7) {
            const int found = list->IndexOfName("11010119900101" + std::to_string(1000 + i));
            ASSERT_EQ(found, i);
            EXPECT_EQ(list->Values(found), std::to_string(i));
        }
        EXPECT_EQ(list->IndexOfName("110101199001011000"), 0);
        EXPECT_EQ(list->Values(n + 2), "again");
        EXPECT_EQ(list->Values(list->IndexOfName("")), "empty");
        EXPECT_EQ(list->Names(list->IndexOfName("110101199001011")), "110101199001011");
        EXPECT_EQ(list->IndexOfName("1101011990010199999"), -1);
        EXPECT_EQ(list->IndexOfName("11010119900101"), -1);
        list->Clear();
        EXPECT_EQ(list->Count(), 0);
        EXPECT_EQ(list->IndexOfName(""), -1);
    }
}

TEST(HostLists, NamedInterfaceListHoldsItsItems) {
    IPtr<host::INamedInterfaceList> list;
    rtl::MakeIntf<host::TListService>()->NewNamedInterfaceList(389, list);
    IPtr<host::IStringList> first, second;
    rtl::MakeIntf<host::TListService>()->NewStringList(first);
    rtl::MakeIntf<host::TListService>()->NewStringList(second);
    list->Add("a", first);
    list->Add("a", second);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Find("a").get(), static_cast<rtl::IInterface*>(first.get()));
    EXPECT_FALSE(list->Find("b"));
    list->Add("b", second);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Find("b").get(), static_cast<rtl::IInterface*>(second.get()));
    list->Clear();
    EXPECT_FALSE(list->Find("a"));
    EXPECT_EQ(list->Count(), 0);
}

} // namespace

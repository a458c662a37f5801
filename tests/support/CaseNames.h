#pragma once
// Parameterised tests keep a `Name` in each case: the suite lists "All/MergeModes.SecondImportOfTheMonth/Replace",
// and the case's PrintTo (beside its struct, where gtest's lookup finds it) shows the same name in listings and
// failure messages instead of the case's bytes. gtest takes only ASCII letters, digits and '_' in a name.

#include <gtest/gtest.h>

#include <string>

namespace zovtest {

// The name generator for INSTANTIATE_TEST_SUITE_P.
struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return std::string(info.param.Name);
    }
};

} // namespace zovtest

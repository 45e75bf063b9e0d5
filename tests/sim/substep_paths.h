#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/substep.h"

namespace zeph {

inline void PrintTo(SubstepPath path, std::ostream* os) { *os << SubstepPathName(path); }

}  // namespace zeph

namespace zeph::test {

// A test that runs once per sub-step path, with that path selected for its whole body and the
// previous one selected again after it. A path the processor lacks is skipped.
class OnEverySubstepPath : public testing::TestWithParam<SubstepPath> {
  protected:
    void SetUp() override {
        saved_ = ActiveSubstepPath();
        if (!SetSubstepPath(GetParam())) {
            GTEST_SKIP() << "this processor has no " << SubstepPathName(GetParam()) << " path";
        }
    }
    void TearDown() override { SetSubstepPath(saved_); }

  private:
    SubstepPath saved_ = SubstepPath::Scalar;
};

inline const auto EVERY_SUBSTEP_PATH =
    testing::Values(SubstepPath::Scalar, SubstepPath::Sse2, SubstepPath::Avx2, SubstepPath::Avx512);

inline std::string SubstepPathTestName(const testing::TestParamInfo<SubstepPath>& info) {
    return SubstepPathName(info.param);
}

}  // namespace zeph::test

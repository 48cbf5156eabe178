// Pictures of the GUI tests compared with golden PNG files within a tolerance.
//
// A pixel differs when one of its red, green and blue values is further than the
// channel tolerance from the golden's; a picture matches when no more pixels differ
// than the tolerance allows and both have one size. On a failure the actual picture
// and a difference picture (differing pixels red, the others the actual dimmed to
// grey) are written to the working folder as <name>.actual.png and <name>.diff.png,
// <name> being the golden's file name without ".png". With QZ_UPDATE_GOLDEN set in
// the environment the actual picture is written as the golden instead, for review.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <string>

namespace platform::testing {

struct ImageTolerance {
  int channel = 8;
  int maxDifferingPixels = 0;
};

// Compares `actual` with the PNG at `goldenPath`. When QZ_UPDATE_GOLDEN is set, writes the golden and
// passes. On a failure writes <name>.actual.png and <name>.diff.png beside the test output and fails.
::testing::AssertionResult MatchesGolden(const QImage& actual, const std::string& goldenPath,
                                         ImageTolerance tolerance = {});

}  // namespace platform::testing

/*
 * Checks that function 0 on a zeroed control block fails with detail -16.
 */
#include <gtest/gtest.h>
#include "travolen.h"
TEST(Skeleton, BadFunction) { reccr_ctl c{}; c.function = 0; EXPECT_EQ(frreccr(&c), -1); EXPECT_EQ(c.detail, -16); }

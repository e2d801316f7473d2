#include <gtest/gtest.h>
TEST(RecList, Placeholder) {}

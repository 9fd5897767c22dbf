// EXPECT_THROW_MSG(Statement, E, Parts...): Statement raises E (or a class
// derived from it) whose Message contains each of Parts, in any order. A
// failure shows the whole message, or what was raised instead.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "rtl/SysUtils.h"

template <class E, class Fn>
::testing::AssertionResult RaisesWithMessage(Fn&& Statement, const std::vector<String>& Parts) {
  try {
    Statement();
  } catch (const E& Error) {
    for (const String& Part : Parts)
      if (Error.Message.find(Part) == String::npos)
        return ::testing::AssertionFailure()
               << "the message \"" << Error.Message << "\" lacks \"" << Part << "\"";
    return ::testing::AssertionSuccess();
  } catch (const std::exception& Other) {
    return ::testing::AssertionFailure() << "raised another exception: " << Other.what();
  }
  return ::testing::AssertionFailure() << "raised nothing";
}

#define EXPECT_THROW_MSG(Statement, E, ...) \
  EXPECT_TRUE(RaisesWithMessage<E>([&] { Statement; }, {__VA_ARGS__})) << #Statement

#define ASSERT_THROW_MSG(Statement, E, ...) \
  ASSERT_TRUE(RaisesWithMessage<E>([&] { Statement; }, {__VA_ARGS__})) << #Statement

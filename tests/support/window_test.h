#pragma once
// A test fixture with a fresh main window over freshly reset records; the
// window is destroyed (running its shut-down) before the records are reset
// again.
#include <gtest/gtest.h>

#include <memory>

#include "support/fixtures.h"
#include "ui/main_window.h"

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    Form = std::make_unique<TForm1>();
  }
  void TearDown() override {
    Form.reset();
    ResetAllState();
  }
  std::unique_ptr<TForm1> Form;
};

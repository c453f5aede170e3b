#pragma once
// A test fixture with a fresh main window over freshly reset records; the
// window is destroyed (running its shut-down) before the records are reset
// again.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/options_file.h"
#include "app/settings_file.h"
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

// A window the test opens itself, with options for this run, over an options
// file that is removed before and after, so that what the window stores is
// the test's own.
class OpenedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    std::remove(OptionsPathFor(SettingsPath).c_str());
  }
  void TearDown() override {
    Form.reset();
    std::remove(OptionsPathFor(SettingsPath).c_str());
    ResetAllState();
  }
  void Open(const std::vector<std::pair<std::string, std::string>>& forThisRun = {}) {
    Form = std::make_unique<TForm1>(forThisRun);
    Form->show();
    QApplication::processEvents();
  }
  std::unique_ptr<TForm1> Form;
};

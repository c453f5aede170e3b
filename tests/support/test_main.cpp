// Test entry: a QApplication on the offscreen platform (fonts, bitmaps and
// widgets need one), then GoogleTest. Every window reads and writes its
// settings file in a private folder, never the user's own, and the fonts are
// the project's choice (tests/support/fonts.conf), never the machine's.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/ui_file_dialog.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("FONTCONFIG_FILE", VANTREL_FONTS_CONF, 1);
  // English texts whatever the machine's locale: the tests compare them.
  setenv("LANG", "C.UTF-8", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("LANGUAGE");
  char config[] = "/tmp/vantrel_test_config_XXXXXX";
  if (!mkdtemp(config)) return 2;
  setenv("XDG_CONFIG_HOME", config, 1);
  KeepQtSettingsUnwritten();  // as the program: Qt's dialogs write no QtProject.conf
  // UUCP lock files go to a folder of the tests' own, never /var/lock.
  const std::string locks = std::string(config) + "/locks";
  std::filesystem::create_directory(locks);
  setenv("VANTREL_LOCK_DIR", locks.c_str(), 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  std::filesystem::remove_all(config);
  return status;
}

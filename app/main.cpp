#include <QApplication>

#include "app/main_window.h"
#include "app/ui_message_box.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallMessageBoxHandler();
  TForm1 form;
  form.show();
  form.activateWindow();  // without a window manager nobody else gives it the focus
  return app.exec();
}

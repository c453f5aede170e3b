#pragma once
// The keys and about box: every key and mouse action of the program from the
// key table, the version, the licence and the files in use. It is a window of
// its own beside the main window, so the keys can be tried while it is open.
#include <QDialog>
#include <QString>
#include <string>

class QTextBrowser;

// The files the box names.
struct TAboutFiles {
  std::string Settings;             // the settings file
  std::string Options;              // the options file
  std::string Palette;              // the palette file read at start-up; empty: none found
  bool PaletteFailed = false;       // it could not be read (the default colours are in use)
  std::string PaletteLookedFor[2];  // where a palette file is looked for, in order
};

// The box's text as HTML.
QString KeysAboutHtml(const TAboutFiles& files);

class TKeysAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TKeysAboutBox(QWidget* parent);
  // Fills the box for these files and brings it to the front.
  void ShowFor(const TAboutFiles& files);

  QTextBrowser* Text;  // the list
};

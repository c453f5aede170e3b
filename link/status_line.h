#pragma once
// The status line along the top of the window (Label1..Label8), the window
// caption and the application title, kept in step with the link by the
// housekeeping tick. This unit computes what they show; the window mirrors
// a field onto its label when the step reports a change.
#include <cstdint>
#include <string>

// The window caption while offline.
extern const char* const OfflineCaption;

constexpr uint32_t RgbSilver = 0xC0C0C0;
constexpr uint32_t RgbGrey = 0x808080;
constexpr uint32_t RgbLime = 0x00FF00;
constexpr uint32_t RgbYellow = 0xFFFF00;
constexpr uint32_t RgbAqua = 0x00FFFF;
constexpr uint32_t RgbRed = 0xFF0000;
constexpr uint32_t RgbOrange = 0xFFA500;  // the link field while waiting for a device

struct TStatusField {
  std::string Text;     // the text the label shows
  uint32_t Rgb = 0;     // background colour as 0xRRGGBB
  bool Visible = true;  // the label is shown
};

struct TStatusLine {
  TStatusField Field[9];                 // Field[1]..Field[8] are Label1..Label8 (0 unused)
  int PreviousPortState = -1;            // link state seen by the last caption step; -1 none yet
  std::string PreviousWaitingFor;        // the path auto-reconnect waited for at that step
  std::string Caption;                   // the window caption
  std::string AppTitle;                  // the application title
  uint64_t Label1Values = ~uint64_t(0);  // the values Label1's text was last formatted from
};

extern TStatusLine StatusLine;
// Shows every status field whatever the link state (toggled by Ctrl+2).
extern bool LampTest;

// Field texts and colours of a freshly opened window.
TStatusLine InitialStatusLine();

// The refresh, one step per field, in the order the tick calls them. Each
// returns true when the field's text (and with it possibly its colour)
// changed; visibility is recomputed every time.
// waitingFor: the path auto-reconnect waits for while offline (empty: none).
bool StatusCaptionStep(const std::string& waitingFor = {});  // true when caption and title changed
bool StatusLabel1Step();                                     // last byte, cursor position, last key
bool StatusLabel2Step();                                     // time since the last receive
bool StatusLabel3Step();                                     // time since the last send
bool StatusLabel4Step();  // receive ring usage (runs UsageUpdate)
// Visibility of "online" and "logging"; while waiting for a device the
// link field reads "waiting". True when the link field's text changed.
bool StatusLabel5And6Step(bool waiting = false);
bool StatusLabel7Step();  // bytes left of a paste
bool StatusLabel8Step();  // modem lines, read on every tick

// "59.9s", "02:05" or " >1h " for a time in ms.
std::string FormatSinceText(int64_t ms);
// "1 day, 01h 00m 00s", "1m 01s", "2 seconds", "0 ms" ...
std::string FormatDuration(int64_t ms);
// The modem-line text for a TIOCMGET result ("DTR rts cts DSR").
std::string ModemLinesText(int bits);

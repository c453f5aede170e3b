// The key table against the key handlers, the manual page and the README:
// every key the handlers act on has a row, every row's keys act, and the two
// documents list exactly the table.
#include "input/key_table.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "common/copy_mode_state.h"
#include "graphics/graphics_layer.h"
#include "input/keyboard.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "support/fixtures.h"
#include "terminal/screen.h"

namespace {

TEST(KeyTable, ChordsOfReadsListsAndRanges) {
  using C = std::vector<TKeyChord>;
  const struct {
    const char* Keys;
    std::optional<C> Want;
  } cases[] = {
      {"Alt+1", C{{'1', ssAlt}}},
      {"Ctrl+Shift+F6", C{{VK::F1 + 5, TShiftState(ssCtrl | ssShift)}}},
      {"Ctrl+Space", C{{VK::Space, ssCtrl}}},
      {"Alt+comma, Page Down", C{{VK::Comma, ssAlt}, {VK::PageDown, 0}}},
      {"Shift+F3 \u2026 Shift+F5",
       C{{VK::F1 + 2, ssShift}, {VK::F1 + 3, ssShift}, {VK::F1 + 4, ssShift}}},
      {"F11 \u2026 F12, Tab", C{{VK::F1 + 10, 0}, {VK::F12, 0}, {VK::Tab, 0}}},
      {"letters, digits", std::nullopt},
      {"Meta+A", std::nullopt},
      {"F13", std::nullopt},
      {"Shift+F3 \u2026 F5", std::nullopt},  // a range keeps its modifiers
      {"F5 \u2026 F3", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ChordsOf(c.Keys), c.Want) << c.Keys;
}

TEST(KeyTable, RowsAreWholeAndMenuHotkeysFindTheirRow) {
  for (const TKeyRow& row : KeyTable()) {
    EXPECT_TRUE(row.Keys && *row.Keys && row.Action && *row.Action);
    if (row.Place == TKeyPlace::Sent || row.Place == TKeyPlace::Hotkey) {
      EXPECT_TRUE(ChordsOf(row.Keys)) << "keys the handlers act on name chords: " << row.Keys;
    }
    for (const char* entry : row.Menu) {
      if (entry) {
        EXPECT_EQ(MenuHotkey(entry), row.Keys);
      }
    }
  }
  EXPECT_EQ(MenuHotkey("RESET terminal"), "Alt+R");
  EXPECT_EQ(MenuHotkey("DISCONNECT"), "Ctrl+Space");
  EXPECT_EQ(MenuHotkey("screen font"), "");
}

// What pressing and releasing one chord does, as far as a test can see: the
// key swallowed on the way down, the bytes sent, the work left to the window,
// message boxes, modem-line requests and the state hotkeys change.
struct TEffect {
  bool Swallowed = false;
  std::string Sent;
  TKeyAction Action = TKeyAction::None;
  std::vector<std::string> Messages;
  int ModemRequests = 0;
  std::string State;
  bool operator==(const TEffect&) const = default;
};

int ModemRequests = 0;
int CountRequest(int, unsigned long, int) {
  ++ModemRequests;
  return -1;
}

std::string HotkeyState() {
  return ScreenDump() + " ring " + std::to_string(RingFill()) + " graphics " +
         std::to_string(GraphicsLayer.Visible) + " cursor " +
         std::to_string(ScreenState.CursorVisible) + " lamps " + std::to_string(LampTest);
}

// The handlers on a connected device (a pipe takes what they send), with
// something on the screen, in the ring and on the graphics layer for the
// clearing keys to clear.
class KeyHandlers : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    ASSERT_EQ(pipe2(Pipe, O_NONBLOCK | O_CLOEXEC), 0);
    ModemRequest = CountRequest;
  }
  void TearDown() override {
    Port.PortState = TPortState::Offline;
    close(Pipe[0]);
    close(Pipe[1]);
    ResetAllState();
  }
  TEffect Press(TKeyChord chord) {
    ResetAllState();
    Port.PortState = TPortState::Online;
    Port.PortHandle = Pipe[1];
    ModemRequest = CountRequest;
    ModemRequests = 0;
    Feed("X\x10LINE 0,0,9,9\r");
    const uint8_t pending[] = {'z'};
    RingStore(pending, 1);
    const std::string before = HotkeyState();
    TEffect e;
    {
      MessageCapture messages;
      int key = chord.Key;
      FormKeyDown(key, chord.Shift);
      e.Swallowed = key == 0;
      e.Action = FormKeyUp(chord.Key, chord.Shift);
      e.Messages = messages.Texts;
    }
    char buffer[256];
    for (ssize_t n; (n = read(Pipe[0], buffer, sizeof buffer)) > 0;) e.Sent.append(buffer, n);
    e.ModemRequests = ModemRequests;
    const std::string after = HotkeyState();
    if (after != before) e.State = after;
    Port.PortState = TPortState::Offline;
    return e;
  }
  // Swallowing alone does nothing a user sees (F10 with a modifier is kept
  // from the window system and sends nothing).
  static bool Acts(TEffect e) {
    e.Swallowed = false;
    return !(e == TEffect{});
  }
  int Pipe[2] = {-1, -1};
};

std::vector<TKeyChord> TableChords() {
  std::vector<TKeyChord> chords;
  for (const TKeyRow& row : KeyTable())
    if (row.Place == TKeyPlace::Sent || row.Place == TKeyPlace::Hotkey)
      for (const TKeyChord& c : ChordsOf(row.Keys).value_or(std::vector<TKeyChord>{}))
        chords.push_back(c);
  return chords;
}

// A key the handlers act on needs its own row, unless it does exactly what
// a listed chord of the same key with fewer modifiers does (Ctrl+Up sends
// what Up sends: the "Up" row covers it).
TEST_F(KeyHandlers, EveryKeyTheyActOnHasARowAndEveryRowActs) {
  const std::vector<TKeyChord> listed = TableChords();
  std::map<std::pair<int, int>, TEffect> effects;
  for (int key = 1; key < 256; ++key)
    for (int shift = 0; shift < 8; ++shift)
      effects[{key, shift}] = Press({key, TShiftState(shift)});
  auto listedAs = [&](int key, int shift) {
    for (const TKeyChord& c : listed)
      if (c.Key == key && (c.Shift & ~shift) == 0 &&
          (c.Shift == shift || effects[{key, c.Shift}] == effects[{key, shift}]))
        return true;
    return false;
  };
  int acting = 0;
  for (const auto& [chord, effect] : effects) {
    if (!Acts(effect)) continue;
    ++acting;
    EXPECT_TRUE(listedAs(chord.first, chord.second))
        << "key code " << chord.first << " with modifier set " << chord.second
        << " acts but has no row in the key table";
  }
  for (const TKeyChord& c : listed)
    EXPECT_TRUE(Acts(effects[{c.Key, c.Shift}]))
        << "the key table lists key code " << c.Key << " with modifier set " << int(c.Shift)
        << ", which does nothing";
  EXPECT_GT(acting, 40);
}

TEST_F(KeyHandlers, TheProbeSeesEachKindOfEffect) {
  EXPECT_EQ(Press({VK::Up, 0}).Sent, "\x1b[A");
  EXPECT_TRUE(Press({VK::F10, ssCtrl}).Swallowed);
  EXPECT_EQ(Press({VK::F1, ssShift}).Action, TKeyAction::KeysAndAbout);
  EXPECT_EQ(Press({'1', ssAlt}).ModemRequests, 1);
  EXPECT_EQ(Press({'8', ssCtrl}).Messages.size(), 1u);
  for (int key : {'A', 'C', 'D', 'R', 'U'}) EXPECT_NE(Press({key, ssAlt}).State, "") << char(key);
  EXPECT_FALSE(Acts(Press({'Q', ssAlt})));
  EXPECT_FALSE(Acts(Press({VK::F1, TShiftState(ssCtrl | ssAlt)})));
}

// --- the documents ----------------------------------------------------------

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

std::string Menus(const TKeyRow& row, const char* open, const char* close) {
  std::string menus;
  for (const char* entry : row.Menu)
    if (entry) menus += (menus.empty() ? "" : ", ") + std::string(open) + entry + close;
  return menus;
}

std::string Roff(std::string s) {
  s = Replace(s, "\\", "\\\\");
  s = Replace(s, "-", "\\-");
  s = Replace(s, "\u2026", "\\[u2026]");
  if (!s.empty() && (s[0] == '.' || s[0] == '\'')) s = "\\&" + s;
  return s;
}

// The KEYS section's list as the manual page writes it.
std::string ManPageList() {
  std::string out;
  const char* place = nullptr;
  for (const TKeyRow& row : KeyTable()) {
    if (!place || place != KeyPlaceTitle(row.Place)) {
      place = KeyPlaceTitle(row.Place);
      out += ".SS " + Roff(place) + "\n";
    }
    out += ".TP\n.B " + Roff(row.Keys) + "\n" + Roff(row.Action);
    const std::string menus = Menus(row, "\x01", "\x02");
    if (!menus.empty())
      out +=
          Replace(Replace(" (popup menu: " + Roff(menus) + ")", "\x01", "\\(lq"), "\x02", "\\(rq");
    out += "\n";
  }
  return out;
}

std::string Markdown(std::string s) { return Replace(Replace(s, "|", "\\|"), "~", "\\~"); }

// The README's Keys section's tables.
std::string ReadmeList() {
  std::string out;
  const char* place = nullptr;
  for (const TKeyRow& row : KeyTable()) {
    if (!place || place != KeyPlaceTitle(row.Place)) {
      place = KeyPlaceTitle(row.Place);
      out += std::string(out.empty() ? "" : "\n") + "### " + Markdown(place) +
             "\n\n| keys | what | popup-menu entry |\n|---|---|---|\n";
    }
    out += "| " + Markdown(row.Keys) + " | " + Markdown(row.Action) + " | " +
           Markdown(Menus(row, "\"", "\"")) + " |\n";
  }
  return out;
}

std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(VANTREL_TEST_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The part of text from the first line starting with `from` after `section`
// up to the next line starting with `end` (or the end).
std::string Between(const std::string& text, const std::string& section, const std::string& from,
                    const std::string& end) {
  const size_t start = text.find(section);
  if (start == std::string::npos) return "(no " + section + ")";
  const size_t list = text.find("\n" + from, start);
  if (list == std::string::npos) return "(nothing in " + section + ")";
  const size_t stop = text.find("\n" + end, list + 1);
  return text.substr(list + 1, stop == std::string::npos ? std::string::npos : stop - list);
}

// The expected list goes to the build folder too, for scripts/update_key_lists.py.
std::string WrittenForPasting(const std::string& name, const std::string& text) {
  const std::string path = std::string(VANTREL_TEST_BUILD_DIR) + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(KeyTableDocuments, ManualPageListsTheTable) {
  const std::string page = SourceFile("packaging/Vantrel64.1");
  const std::string want = ManPageList();
  const std::string written = WrittenForPasting("keys_section.1", want);
  EXPECT_EQ(Between(page, "\n.SH KEYS\n", ".SS ", ".SH "), want)
      << "packaging/Vantrel64.1's KEYS section must list the key table from its first .SS on, as "
      << written << " does (python3 scripts/update_key_lists.py puts it in)";
}

TEST(KeyTableDocuments, ReadmeListsTheTable) {
  const std::string readme = SourceFile("README.md");
  std::string list = Between(readme, "\n## Keys\n", "### ", "## ");
  while (list.size() > 1 && list.substr(list.size() - 2) == "\n\n") list.pop_back();
  const std::string want = ReadmeList();
  const std::string written = WrittenForPasting("keys_section.md", want);
  EXPECT_EQ(list, want)
      << "README.md's Keys section must list the key table from its first ### on, "
         "as "
      << written << " does (python3 scripts/update_key_lists.py puts it in)";
}

}  // namespace

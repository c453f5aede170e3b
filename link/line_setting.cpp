/*
 * Converts serial line settings between numbers, words and compact frames such as "8N1", and words
 * the differences between the settings asked for and those taken. The parsers return nullopt for
 * text they don't know, while the naming functions fall back to "none" or N for values out of
 * range.
 */
#include "link/line_setting.h"

#include <cctype>

#include "common/translation.h"

namespace {

std::string Lower(const std::string& s) {
  std::string out = s;
  // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The index is the parity number, and ParityLetters must keep the same order. The first letters
// must stay distinct, since ParseParity accepts a single letter.
const char* const ParityWords[5] = {"none", "odd", "even", "mark", "space"};
const char ParityLetters[6] = "NOEMS";

}  // namespace

std::string ParityName(int32_t parity) {
  return ParityWords[parity >= 0 && parity <= 4 ? parity : 0];
}

std::optional<int32_t> ParseParity(const std::string& text) {
  const std::string t = Lower(text);
  // "E" is lowered to "e", matches the first letter of "even" and gives 2.
  for (int32_t p = 0; p <= 4; ++p)
    if (t == ParityWords[p] || (t.size() == 1 && t[0] == ParityWords[p][0])) return p;
  return std::nullopt;
}

std::string FlowName(int32_t flow) {
  return flow == FlowRtsCts ? "rtscts" : flow == FlowXonXoff ? "xonxoff" : "none";
}

std::optional<int32_t> ParseFlow(const std::string& text) {
  const std::string t = Lower(text);
  if (t == "none" || t == "off") return FlowNone;
  if (t == "rtscts" || t == "rts/cts" || t == "hardware") return FlowRtsCts;
  if (t == "xonxoff" || t == "xon/xoff" || t == "software") return FlowXonXoff;
  return std::nullopt;
}

std::optional<int32_t> ParseDataBits(const std::string& text) {
  if (text.size() == 1 && text[0] >= '5' && text[0] <= '8') return text[0] - '0';
  return std::nullopt;
}

std::optional<int32_t> ParseStopBits(const std::string& text) {
  if (text == "1" || text == "2") return text[0] - '0';
  return std::nullopt;
}

std::string FrameText(const TLineSetting& line) {
  const int32_t p = line.Parity >= 0 && line.Parity <= 4 ? line.Parity : 0;
  return std::to_string(line.DataBits) + ParityLetters[p] + std::to_string(line.StopBits);
}

bool ParseFrameText(const std::string& text, TLineSetting& line) {
  if (text.size() != 3) return false;
  const std::optional<int32_t> bits = ParseDataBits(text.substr(0, 1));
  const std::optional<int32_t> parity = ParseParity(text.substr(1, 1));
  const std::optional<int32_t> stop = ParseStopBits(text.substr(2, 1));
  // Nothing is stored until all three parts have parsed, so a bad text leaves line unchanged.
  // "7e2" sets 7, 2 and 2; Flow is never touched.
  if (!bits || !parity || !stop) return false;
  line.DataBits = *bits;
  line.Parity = *parity;
  line.StopBits = *stop;
  return true;
}

std::string LineSuffix(const TLineSetting& line) {
  const bool plainFrame = line.DataBits == 8 && line.Parity == ParityNone && line.StopBits == 1;
  // 8N1 without flow control yields an empty suffix, but with RTS/CTS it yields "8N1 RTS/CTS".
  if (plainFrame && line.Flow == FlowNone) return {};
  std::string s = FrameText(line);
  if (line.Flow == FlowRtsCts) s += " RTS/CTS";
  if (line.Flow == FlowXonXoff) s += " XON/XOFF";
  return s;
}

std::vector<std::string> RefusalLines(const TLineSetting& asked, const TLineSetting& taken) {
  std::vector<std::string> lines;
  const auto line = [&](const char* refused, const std::string& a, const std::string& t) {
    // Compares the displayed texts, so an out-of-range parity counts as equal to "none" and adds
    // no line.
    if (a != t) lines.push_back(Filled(TText::translate("LineSetting", refused), {a, t}));
  };
  // The macro marks the literal for translation tools, because translate itself receives only a
  // variable.
  line(QT_TRANSLATE_NOOP("LineSetting", "- data bits %1 refused, the port runs %2"),
       std::to_string(asked.DataBits), std::to_string(taken.DataBits));
  line(QT_TRANSLATE_NOOP("LineSetting", "- parity %1 refused, the port runs %2"),
       ParityName(asked.Parity), ParityName(taken.Parity));
  line(QT_TRANSLATE_NOOP("LineSetting", "- stop bits %1 refused, the port runs %2"),
       std::to_string(asked.StopBits), std::to_string(taken.StopBits));
  line(QT_TRANSLATE_NOOP("LineSetting", "- flow control %1 refused, the port runs %2"),
       FlowName(asked.Flow), FlowName(taken.Flow));
  return lines;
}

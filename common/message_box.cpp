/*
 * Frames message text with carriage returns and spaces, and delivers it to the installed handler
 * or, with none, to standard error. Failures go to standard error either way. The one-line forms
 * undo the framing first, so they accept framed and plain text alike.
 */
#include "common/message_box.h"

#include <cstdio>

namespace {
MessageHandler Handler;  // where message boxes go; empty: standard error
}

void ShowMessage(const std::string& text, TMessageKind kind) {
  if (kind == TMessageKind::Failure) {
    // Written and flushed before the handler runs, so the line is out however long the handler
    // takes.
    const std::string line = StandardErrorLine(text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
  }
  if (Handler) {
    Handler(text);
    return;
  }
  if (kind == TMessageKind::Failure) return;  // its line is already there
  std::string shown = text;
  // A bare CR would send a terminal back to column one, and each line would overwrite the last.
  for (char& c : shown)
    if (c == '\r') c = '\n';
  std::fprintf(stderr, "%s\n", shown.c_str());
}

MessageHandler SetMessageHandler(MessageHandler handler) {
  MessageHandler old = std::move(Handler);
  Handler = std::move(handler);
  return old;
}

std::string FramedMessage(std::initializer_list<std::string> lines) {
  return FramedMessage(std::vector<std::string>(lines));
}

std::string FramedMessage(const std::vector<std::string>& lines) {
  std::string text = "\r";
  for (const std::string& line : lines) {
    if (line.empty())
      text += "\r";
    else
      text += "      " + line + "      \r";
  }
  return text;
}

namespace {

// The lines of a framed text, each without its frame of spaces; empty lines
// are left out.
std::vector<std::string> UnframedLines(const std::string& framed) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < framed.size()) {
    size_t end = framed.find_first_of("\r\n", start);
    if (end == std::string::npos) end = framed.size();
    const size_t from = framed.find_first_not_of(' ', start);
    size_t to = end;
    while (to > start && framed[to - 1] == ' ') --to;
    // In a line of spaces only, the search for from runs past its end; from < to drops it.
    if (from != std::string::npos && from < to) lines.push_back(framed.substr(from, to - from));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string MessageOnOneLine(const std::string& framed) {
  std::string line;
  for (std::string part : UnframedLines(framed)) {
    // "Cannot open" and "- busy" give "Cannot open; busy".
    if (part.size() > 2 && part.compare(0, 2, "- ") == 0) part.erase(0, 2);
    if (!line.empty()) line += "; ";
    line += part;
  }
  return line;
}

std::string StandardErrorLine(const std::string& framed) {
  std::string line = "Vantrel64:";
  bool first = true;
  for (const std::string& part : UnframedLines(framed)) {
    // "Cannot open" then "COM1" gives "Cannot open: COM1"; a part starting with '-' gets no colon.
    if (!first && line.back() != ':' && part.front() != '-') line += ':';
    line += ' ' + part;
    first = false;
  }
  return line;
}

/*
 * Hands message text to the installed handler, or prints it to standard error when there is none;
 * FramedMessage builds such text with CR line ends.
 */
#include "common/message_box.h"

#include <cstdio>

namespace {
MessageHandler Handler;  // where message boxes go; empty: standard error
}

void ShowMessage(const std::string& text) {
  if (Handler) {
    Handler(text);
    return;
  }
  // Changes a copy, because a lone CR on a terminal would make lines overwrite each other.
  std::string shown = text;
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
  // The lines "A" and "" give CR, the padded "A", CR, CR.
  std::string text = "\r";
  for (const std::string& line : lines) {
    if (line.empty())
      text += "\r";
    else
      text += "      " + line + "      \r";
  }
  return text;
}

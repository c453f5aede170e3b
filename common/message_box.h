#pragma once
// The program's modal message box with one OK button. The window installs a
// handler that shows a real box after the current event handler has returned
// (so callers set their state first and never wait in a box's event loop);
// without one the text goes to standard error. Tests install a handler that
// records the texts.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using MessageHandler = std::function<void(const std::string& text)>;

void ShowMessage(const std::string& text);
// Replaces the handler; returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

// Frames message lines the program's way: the text starts with a CR and each
// line is "      " + line + "      " + CR; an empty line is a lone CR.
std::string FramedMessage(std::initializer_list<std::string> lines);
std::string FramedMessage(const std::vector<std::string>& lines);
// A framed message as one plain line, for a log or a script: its lines
// trimmed and joined by "; " (a line's leading "- " dropped).
std::string MessageOnOneLine(const std::string& framed);

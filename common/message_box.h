#pragma once
// The program's modal message box with one OK button. The window installs a
// handler that shows a real box after the current event handler has returned
// (so callers set their state first and never wait in a box's event loop);
// without one the text goes to standard error. Tests install a handler that
// records the texts.
//
// A box that reports a failure (the default kind) also prints its words on
// one line of standard error, so that a script or a run nobody watches sees
// why; a box that only tells something (an information box, a switch that
// was turned) does not.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using MessageHandler = std::function<void(const std::string& text)>;

enum class TMessageKind {
  Failure,  // something did not happen: also one line on standard error
  Notice,   // information the user asked for or a state shown: the box only
};

void ShowMessage(const std::string& text, TMessageKind kind = TMessageKind::Failure);
// Replaces the handler; returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

// Frames message lines the program's way: the text starts with a CR and each
// line is "      " + line + "      " + CR; an empty line is a lone CR.
std::string FramedMessage(std::initializer_list<std::string> lines);
std::string FramedMessage(const std::vector<std::string>& lines);
// A framed message as one plain line, for a log or a script: its lines
// trimmed and joined by "; " (a line's leading "- " dropped).
std::string MessageOnOneLine(const std::string& framed);
// A framed text as standard error's line: the framing (CRs, the six spaces)
// gone and the lines joined, "Vantrel64: " first. Lines are joined by ": "
// unless one already ends in ':' or the next starts with '-'.
std::string StandardErrorLine(const std::string& framed);
